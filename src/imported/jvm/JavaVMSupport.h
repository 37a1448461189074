#pragma once

#include <string>

struct JNIEnv_;
using JNIEnv = JNIEnv_;

// The embedded Java machine. Until the script compiler bridge brings a real one, the machine is
// a stand-in that only remembers the class path it was created with.
class JavaVMSupport {
public:
    struct JavaVM {
        std::string classPath;
    };

    static JavaVM* s_jvm;

    // The environment of the calling thread (none from the stand-in); creates the machine with
    // the class path when it does not exist yet.
    static JNIEnv* GetJVM(JNIEnv** environment, const char* classPath, const char* options);
    static void DestroyJVM();
};
