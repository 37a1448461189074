#include "package/containers/Sample_QRNFileSystem.h"

Sample_QRNFileSystem::Sample_QRNFileSystem() : m_functions() {
    fill_fopen64_filefunc(&m_functions);
}

Sample_QRNFileSystem* Sample_QRNFileSystem::getInstance() {
    static Sample_QRNFileSystem instance;
    return &instance;
}
