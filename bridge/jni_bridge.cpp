/*
 * Holds the process's JavaVM pointer and makes static Java calls through it. The pointer must be
 * set first, by set_java_vm or start_embedded_jvm; until then current_env gives null and
 * call_static_void reports the method missing. Each call fetches the JNIEnv afresh, since a JNIEnv
 * is valid only on its own thread.
 */
#include "bridge/jni_bridge.h"

#include "engine/log.h"

#include <dlfcn.h>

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
    // A detached thread is attached on its first call; later calls on it get JNI_OK from GetEnv
    // and skip this step.
    if (got == JNI_EDETACHED) {
        if (the_vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
            return nullptr;
    } else if (got != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

bool start_embedded_jvm(const std::string& classpath, const std::vector<std::string>& extra_options,
                        std::string* error, JvmPrintHook print_hook) {
    // Returns false so that each failure can store its reason and leave in one statement.
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    if (the_vm)
        return fail("a JVM is already running");
    void* lib = dlopen(VELMORA_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
    if (!lib)
        return fail(std::string("cannot load ") + VELMORA_LIBJVM + ": " + dlerror());
    using CreateFn = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateFn>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create)
        return fail("libjvm has no JNI_CreateJavaVM");

    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + classpath);
    texts.insert(texts.end(), extra_options.begin(), extra_options.end());
    std::vector<JavaVMOption> options;
    // Each option points into a string in texts, so texts must be complete before this loop and
    // outlive create(): growing it could move the strings. Two extra options give three entries
    // here, four with the print hook.
    for (std::string& t : texts)
        options.push_back(JavaVMOption{t.data(), nullptr});
    if (print_hook) {
        static char vfprintf_name[] = "vfprintf";
        options.push_back(JavaVMOption{vfprintf_name, reinterpret_cast<void*>(print_hook)});
    }

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    args.options = options.data();
    // An option the JVM does not recognise makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (create(&vm, &env, &args) != JNI_OK || !vm)
        return fail("JNI_CreateJavaVM failed");
    // Stored only after success, so a failed start leaves the_vm null.
    the_vm = vm;
    return true;
}

bool call_static_void(const char* class_name, const char* method, const char* signature,
                      const jvalue* args) {
    JNIEnv* env = current_env();
    if (!env) {
        trace_call(method, signature, false);
        return false;
    }
    jclass cls = env->FindClass(class_name);
    // Must come before GetStaticMethodID, as a class that was not found leaves an exception
    // pending.
    clear_pending(env);
    jmethodID id = nullptr;
    if (cls) {
        id = env->GetStaticMethodID(cls, method, signature);
        clear_pending(env);
    }
    trace_call(method, signature, id != nullptr);
    if (id) {
        // Stands in for null args, so the call gets a valid array; with "()V" none of it is read.
        jvalue no_args[1] = {};
        env->CallStaticVoidMethodA(cls, id, args ? args : no_args);
        clear_pending(env);
    }
    // A thread attached from native code has no return to Java that would free local references,
    // so repeated calls would pile them up.
    if (cls)
        env->DeleteLocalRef(cls);
    return id != nullptr;
}

} // namespace velmora::jni
