/*
 * Starts a JVM inside this process and hands it to the bridge. The steps build on one another:
 * load the library, find its entry point, assemble the options, create the JVM. The bridge is told
 * last, so a failed start leaves java_vm() unset and the caller gets the reason through one shared
 * helper.
 */
#include "desktop/embedded_jvm.h"

#include "bridge/jni_bridge.h"

#include <dlfcn.h>

namespace velmora::jni {

bool start_embedded_jvm(const std::string& classpath, const std::vector<std::string>& extra_options,
                        std::string* error, JvmPrintHook print_hook) {
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    if (java_vm())
        return fail("a JVM is already running");
    void* lib = dlopen(VELMORA_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
    if (!lib)
        return fail(std::string("cannot load ") + VELMORA_LIBJVM + ": " + dlerror());
    using CreateFn = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateFn>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create)
        return fail("libjvm has no JNI_CreateJavaVM");

    // The options below hold bare pointers into these strings, so the list must be complete before
    // the first pointer is taken: growing it later could move the strings and leave the pointers
    // dangling.
    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + classpath);
    texts.insert(texts.end(), extra_options.begin(), extra_options.end());
    std::vector<JavaVMOption> options;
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
    // An option the JVM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (create(&vm, &env, &args) != JNI_OK || !vm)
        return fail("JNI_CreateJavaVM failed");
    set_java_vm(vm);
    return true;
}

} // namespace velmora::jni
