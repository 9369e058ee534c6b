// The JVM plumbing under AdmobHelper: the one JavaVM of the process, the JNIEnv of the calling
// thread, and an embedded JVM for the desktop (the device's JVM arrives through JNI_OnLoad).
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace velmora::jni {

// Sets the process's JVM (JNI_OnLoad on a device, start_embedded_jvm on the desktop).
void set_java_vm(JavaVM* vm);
// The process's JVM, or null when none runs.
JavaVM* java_vm();
// The JNIEnv of the calling thread, attaching the thread when needed; null without a JVM.
JNIEnv* current_env();

// Receives everything the JVM prints (its "vfprintf" hook), e.g. -Xcheck:jni warnings.
using JvmPrintHook = jint (*)(FILE* stream, const char* format, va_list args);

// Loads libjvm with dlopen and starts a JVM on this thread with -Djava.class.path=`classpath`
// and `extra_options`; false (with the reason) when it cannot. A process can start one JVM.
bool start_embedded_jvm(const std::string& classpath, const std::vector<std::string>& extra_options,
                        std::string* error = nullptr, JvmPrintHook print_hook = nullptr);

// Calls the static void method `method` with `signature` of `class_name` with `args`, and
// traces "java METHOD SIGNATURE found|missing". Leaves no exception pending and no local
// reference behind. True when the method was found and called.
bool call_static_void(const char* class_name, const char* method, const char* signature,
                      const jvalue* args = nullptr);

} // namespace velmora::jni
