#include "utility/collections/RefCountObj.h"

int RefCountObj::RemoveReference() {
    int count = --m_refCount;
    if (count == 0) {
        delete this;
    }
    return count;
}
