// The desktop's own JVM: libjvm loaded at run time and started in this process, so that the
// bridge's calls reach a real activity class (the host's --java-classpath and the bridge tests).
// A device has no use for it: its JVM arrives through JNI_OnLoad.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace velmora::jni {

// Receives everything the JVM prints (its "vfprintf" hook), e.g. -Xcheck:jni warnings.
using JvmPrintHook = jint (*)(FILE* stream, const char* format, va_list args);

// Loads libjvm with dlopen and starts a JVM on this thread with -Djava.class.path=`classpath`
// and `extra_options`, and makes it the bridge's JVM; false (with the reason) when it cannot.
// A process can start one JVM.
bool start_embedded_jvm(const std::string& classpath, const std::vector<std::string>& extra_options,
                        std::string* error = nullptr, JvmPrintHook print_hook = nullptr);

} // namespace velmora::jni
