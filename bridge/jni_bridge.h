// The JVM plumbing under AdmobHelper: the one JavaVM of the process and the JNIEnv of the
// calling thread. The device's JVM arrives through JNI_OnLoad; the desktop host starts one of
// its own (desktop/embedded_jvm.h).
#pragma once

#include <jni.h>

namespace velmora::jni {

// Sets the process's JVM (JNI_OnLoad on a device, start_embedded_jvm on the desktop).
void set_java_vm(JavaVM* vm);
// The process's JVM, or null when none runs.
JavaVM* java_vm();
// The JNIEnv of the calling thread, attaching the thread when needed; null without a JVM.
JNIEnv* current_env();

// Calls the static void method `method` with `signature` of `class_name` with `args`, and
// traces "java METHOD SIGNATURE found|missing". Leaves no exception pending and no local
// reference behind. True when the method was found and called.
bool call_static_void(const char* class_name, const char* method, const char* signature,
                      const jvalue* args = nullptr);

} // namespace velmora::jni
