#include "imported/kob/KOBVTabList.h"

namespace KOB_T_NMT {

bool KOBVTabListGeneric::SetProc(size_t index, void* proc) {
    if (index >= m_procs.size())
        return false;
    m_procs[index] = proc;
    return true;
}

} // namespace KOB_T_NMT
