#include "framework/objects/CRefCountObj.h"

void CRefCountObj::Release() {
    if (m_refCount-- == 1) {
        delete this;
    }
}
