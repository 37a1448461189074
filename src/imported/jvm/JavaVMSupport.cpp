#include "imported/jvm/JavaVMSupport.h"

JavaVMSupport::JavaVM* JavaVMSupport::s_jvm = nullptr;

JNIEnv* JavaVMSupport::GetJVM(JNIEnv** environment, const char* classPath, const char*) {
    if (s_jvm == nullptr)
        s_jvm = new JavaVM{classPath != nullptr ? classPath : ""};
    if (environment != nullptr)
        *environment = nullptr;
    return nullptr;
}

void JavaVMSupport::DestroyJVM() {
    delete s_jvm;
    s_jvm = nullptr;
}
