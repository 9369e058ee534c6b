// The bridge's far side on the web: the page is the activity. Each call goes to the method of
// the same name on the page's `Module.activity` object, if it has one.
#include "bridge/jni_bridge.h"

#include "engine/log.h"
#include "engine/picture_writer.h"

#include <emscripten/emscripten.h>

#include <cstring>

namespace {

// clang-format off
EM_JS(int, activity_has, (const char* method), {
    const activity = Module.activity;
    return activity && typeof activity[UTF8ToString(method)] === 'function' ? 1 : 0;
});
// clang-format on

// Java's long arrives as a number (a score fits in 53 bits).
// clang-format off
EM_JS(void, activity_call, (const char* method, int has_long, double value), {
    const name = UTF8ToString(method);
    try {
        if (has_long)
            Module.activity[name](value);
        else
            Module.activity[name]();
    } catch (e) {
        console.error('activity.' + name + ' threw: ' + e);
    }
});
// clang-format on

} // namespace

namespace velmora::jni {

// No JVM in a browser: these answer as a process without one.
void set_java_vm(JavaVM*) {}
JavaVM* java_vm() {
    return nullptr;
}
JNIEnv* current_env() {
    return nullptr;
}
bool call_static_void(const char*, const char* method, const char* signature, const jvalue* args) {
    const bool found = activity_has(method) != 0;
    engine::trace(std::string("java ") + method + " " + signature +
                  (found ? " found" : " missing"));
    if (!found)
        return false;
    // A share offers the last capture: the page reads it from the file system, so the picture
    // writer must have finished it.
    if (std::strncmp(method, "share", 5) == 0)
        engine::PictureWriter::instance().wait_idle();
    const bool has_long = std::strcmp(signature, "(J)V") == 0 && args;
    activity_call(method, has_long ? 1 : 0, has_long ? double(args[0].j) : 0.0);
    return true;
}

} // namespace velmora::jni
