/*
 * Holds the process's JavaVM pointer and makes static void Java calls through it. A call gets the
 * thread's JNIEnv, looks up the class and then the method, traces the result and invokes the
 * method if found. set_java_vm must run first, or each call is traced as missing and returns
 * false.
 */
#include "bridge/jni_bridge.h"

#include "engine/log.h"

#include <string>

namespace velmora::jni {
namespace {

JavaVM* the_vm = nullptr;

// A failed lookup or a throwing Java method leaves an exception pending; any further JNI call
// with it pending is undefined, so it is always cleared at once.
void clear_pending(JNIEnv* env) {
    if (env->ExceptionCheck())
        env->ExceptionClear();
}

void trace_call(const char* method, const char* signature, bool found) {
    engine::trace(std::string("java ") + method + " " + signature +
                  (found ? " found" : " missing"));
}

} // namespace

void set_java_vm(JavaVM* vm) {
    the_vm = vm;
}

JavaVM* java_vm() {
    return the_vm;
}

JNIEnv* current_env() {
    if (!the_vm)
        return nullptr;
    void* env = nullptr;
    jint got = the_vm->GetEnv(&env, JNI_VERSION_1_6);
    // A native thread the JVM does not know yet has no JNIEnv until it is attached.
    if (got == JNI_EDETACHED) {
        if (the_vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
            return nullptr;
    } else if (got != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool call_static_void(const char* class_name, const char* method, const char* signature,
                      const jvalue* args) {
    JNIEnv* env = current_env();
    if (!env) {
        trace_call(method, signature, false);
        return false;
    }
    jclass cls = env->FindClass(class_name);
    clear_pending(env);
    jmethodID id = nullptr;
    if (cls) {
        id = env->GetStaticMethodID(cls, method, signature);
        clear_pending(env);
    }
    trace_call(method, signature, id != nullptr);
    if (id) {
        // A method without parameters reads no arguments, but it still gets a valid array instead
        // of null.
        jvalue no_args[1] = {};
        env->CallStaticVoidMethodA(cls, id, args ? args : no_args);
        clear_pending(env);
    }
    // On an attached native thread, local references would otherwise pile up until it detaches.
    if (cls)
        env->DeleteLocalRef(cls);
    return id != nullptr;
}

} // namespace velmora::jni
