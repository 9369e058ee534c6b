// The bridge against a real JVM running the recording activity class with -Xcheck:jni: each
// operation reaches the right Java method with the right arguments, and failures on the Java
// side leave the game running with no exception pending.
#include "app/globals.h"
#include "bridge/AdmobHelper.h"
#include "bridge/jni_bridge.h"
#include "desktop/embedded_jvm.h"
#include "engine/log.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Guards jvm_output, since the JVM may print from threads of its own while a test reads.
std::mutex jvm_output_mutex;
std::string jvm_output; // everything the JVM printed: -Xcheck:jni warnings land here

// The JVM's print hook, with the shape of vfprintf. A message longer than 4095 characters is cut
// in the buffer, while the returned count is still the full length, as vfprintf would report.
jint capture_jvm_output(FILE*, const char* format, va_list args) {
    char buffer[4096];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard<std::mutex> lock(jvm_output_mutex);
    jvm_output += buffer;
    return n;
}

// Swapping under the lock hands over the text and empties the store in one step, so each call
// returns only what was printed since the previous one and no message falls in between.
std::string take_jvm_output() {
    std::lock_guard<std::mutex> lock(jvm_output_mutex);
    std::string out;
    out.swap(jvm_output);
    return out;
}

JNIEnv* env() {
    return velmora::jni::current_env();
}

// Each call makes a new local reference that the caller has to delete; otherwise the helpers
// themselves would add to the references that checked JNI counts.
jclass activity() {
    return env()->FindClass(AppActivityClassName);
}

// Reads back (and clears) the calls the activity recorded.
std::string take_calls() {
    jclass cls = activity();
    jmethodID take = env()->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env()->CallStaticObjectMethod(cls, take));
    // Checked JNI also expects an exception check between a Java call and the next JNI function.
    EXPECT_FALSE(env()->ExceptionCheck());
    const char* chars = env()->GetStringUTFChars(text, nullptr);
    // The text is copied before the release, after which chars is no longer valid.
    std::string calls = chars;
    env()->ReleaseStringUTFChars(text, chars);
    env()->DeleteLocalRef(text);
    env()->DeleteLocalRef(cls);
    return calls;
}

// The switch is kept on the Java side and outlives a single test, which is why TearDown turns it
// off again.
void set_throwing(bool on) {
    jclass cls = activity();
    jmethodID set = env()->GetStaticMethodID(cls, "setThrowing", "(Z)V");
    env()->CallStaticVoidMethod(cls, set, jboolean(on));
    EXPECT_FALSE(env()->ExceptionCheck());
    env()->DeleteLocalRef(cls);
}

class BridgeJvm : public ::testing::Test {
protected:
    // A process can hold only one JVM, so it is started once, shared by the tests, and left alone
    // when it already exists. The output hook has to be given here, at start.
    static void SetUpTestSuite() {
        if (velmora::jni::java_vm())
            return;
        std::string error;
        ASSERT_TRUE(velmora::jni::start_embedded_jvm(VELMORA_BRIDGE_CLASSES, {"-Xcheck:jni"},
                                                     &error, capture_jvm_output))
            << error;
    }

    void SetUp() override {
        ASSERT_NE(env(), nullptr);
        engine::set_log_sink({});
        engine::set_trace_sink([this](const std::string& line) { trace.push_back(line); });
        // Both results are dropped: this empties what an earlier test or the JVM's start left
        // behind. The calls are taken first so that anything printed while doing so is thrown away
        // too.
        take_calls();
        take_jvm_output();
    }

    // Fails the test for an exception left pending or a checked JNI complaint. The output is taken
    // after the last JNI calls, so those of the teardown itself are covered as well.
    void TearDown() override {
        set_throwing(false);
        EXPECT_FALSE(env()->ExceptionCheck());
        std::string printed = take_jvm_output();
        EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("FATAL"), std::string::npos) << printed;
        // The sink captured this fixture, so it must be gone before the fixture is destroyed.
        engine::set_trace_sink({});
    }

    // Trace bodies without their time stamps.
    std::vector<std::string> bodies() const {
        std::vector<std::string> out;
        for (const std::string& line : trace)
            out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }

    // Filled by the sink from SetUp. It starts empty for each test, but a test that loops over
    // cases has to clear it itself.
    std::vector<std::string> trace;
};

// One row of the table below: an operation without arguments and the exact record, trace and log
// text it must produce.
struct OperationCase {
    void (*operation)();
    const char* java_call;  // what the activity recorded
    const char* trace_line; // "java METHOD SIGNATURE found"
    const char* log_line;   // null when the operation writes none
};

// The Java names are not always those of the C++ functions, so a row pins the mapping: exitDialog
// reaches extiDialog, and LeaderBoard reaches viewBoard while viewBoard reaches showLeaderBoard.
// Two pairs share one Java method, such as SHOW_SHARTBOOST_MOREAPP and SHOW_SHARTBOOST_VIDEO_ADD,
// and only their log lines tell them apart.
const OperationCase kOperations[] = {
    {AdmobHelper::hideAd, "hideAd", "java hideAd ()V found", nullptr},
    {AdmobHelper::showAd, "showAd", "java showAd ()V found", nullptr},
    {AdmobHelper::showAdFullScreen, "showFullAd", "java showFullAd ()V found",
     "Android full screen called"},
    {AdmobHelper::Prealod_fullad, "Prealod_fullad", "java Prealod_fullad ()V found", nullptr},
    {AdmobHelper::shareApp, "shareApp", "java shareApp ()V found", nullptr},
    {AdmobHelper::rateUs, "rateUs", "java rateUs ()V found", nullptr},
    {AdmobHelper::moreGames, "moreGames", "java moreGames ()V found", nullptr},
    {AdmobHelper::game_desc, "game_desc", "java game_desc ()V found", nullptr},
    {AdmobHelper::playphone_showLederBoard, "playphone_showLederBoard",
     "java playphone_showLederBoard ()V found", nullptr},
    {AdmobHelper::playphone_submitscore, "playphone_submitscore",
     "java playphone_submitscore ()V found", nullptr},
    {AdmobHelper::exitDialog, "extiDialog", "java extiDialog ()V found", nullptr},
    {AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN, "showChartboost_FULLAD",
     "java showChartboost_FULLAD ()V found", "CHARTBOOST FULLAD CALLED"},
    {AdmobHelper::SHOW_SHARTBOOST_MOREAPP, "showChartboost_MOREAPP",
     "java showChartboost_MOREAPP ()V found", "CHARTBOOST MOREAPP CALLED"},
    {AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD, "showChartboost_MOREAPP",
     "java showChartboost_MOREAPP ()V found", "CHARTBOOST VIDEO_ADD CALLED"},
    {AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO, "showChartboost_VIDEOADD",
     "java showChartboost_VIDEOADD ()V found", "CHARTBOOST REWARDED_VIDEO CALLED"},
    {AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO, "Adcolony_V4V_Video",
     "java Adcolony_V4V_Video ()V found", "ADCOLONY REWARDED_VIDEO CALLED"},
    {AdmobHelper::APPNEXT_VIDEO_AD, "APPNEXT_VIDEO_AD", "java APPNEXT_VIDEO_AD ()V found",
     "APPNEXT_VIDEO_AD CALLED"},
    {AdmobHelper::AppLovin_FullAd, "AppLovin_FullAd", "java AppLovin_FullAd ()V found",
     "AppLovin_FullAd CALLED"},
    {AdmobHelper::LeaderBoard, "viewBoard", "java viewBoard ()V found", "LeaderBoard CALLED"},
    {AdmobHelper::showVideo, "displayVideoAds", "java displayVideoAds ()V found", "showVideo"},
    {AdmobHelper::viewBoard, "showLeaderBoard", "java showLeaderBoard ()V found",
     "showLeaderBoard"},
    {AdmobHelper::shareTwitter, "shareTwitter", "java shareTwitter ()V found", "shareTwitter"},
    {AdmobHelper::ShareFb, "shareFb", "java shareFb ()V found", "ShareFb"},
    {AdmobHelper::signIn, "gameServicesSignIn", "java gameServicesSignIn ()V found",
     "signIn leaderboard"},
    {AdmobHelper::signOut, "gameServicesSignOut", "java gameServicesSignOut ()V found",
     "gameServicesSignOut leaderboard"},
    {AdmobHelper::showAchievements, "showAchievements", "java showAchievements ()V found",
     "showAchievements leaderboard"},
    {AdmobHelper::showLeaderboards, "showLeaderBoard", "java showLeaderBoard ()V found",
     "showLeaderBoard leaderboard"},
};

TEST_F(BridgeJvm, EachOperationCallsItsJavaMethodAndWritesItsLine) {
    for (const OperationCase& c : kOperations) {
        SCOPED_TRACE(c.java_call);
        // The whole loop runs in one fixture, so without this the lines of earlier rows would be
        // compared too.
        trace.clear();
        c.operation();
        EXPECT_EQ(take_calls(), c.java_call);
        std::vector<std::string> expected{c.trace_line};
        // The comparison is exact, so a null log_line also demands that nothing is logged. hideAd
        // expects one line; showAdFullScreen expects "java showFullAd ()V found" and then "log
        // Android full screen called".
        if (c.log_line)
            expected.push_back(std::string("log ") + c.log_line);
        EXPECT_EQ(bodies(), expected);
    }
}

TEST_F(BridgeJvm, ArgumentsAreSentOnlyWhereTheJavaMethodTakesThem) {
    // The score does not fit in 32 bits: cut to an int it would arrive as 705032704. It has to
    // travel as a Java long, the J in the signature checked below.
    AdmobHelper::submitScore(5000000000L);
    EXPECT_EQ(take_calls(), "Submit_Score 5000000000");
    AdmobHelper::unlockAchievement("first_spa");
    AdmobHelper::incrementAchievement("dresses", 3);
    AdmobHelper::showLeaderboard("board");
    // These three are recorded by name alone, without the values passed above. Several calls come
    // back joined by newlines, in call order.
    EXPECT_EQ(take_calls(), "unlockAchievement\nincrementAchievement\nshowLeaderboard");
    EXPECT_EQ(bodies()[0], "java Submit_Score (J)V found");
}

TEST_F(BridgeJvm, AdShowingFollowsSuccessfulCallsAndSignedInStaysFalse) {
    // isAdShowing is static and may carry a value from an earlier test, so hideAd first brings it
    // to a known state.
    AdmobHelper::hideAd();
    EXPECT_FALSE(AdmobHelper::isAdShowing);
    AdmobHelper::showAd();
    EXPECT_TRUE(AdmobHelper::isAdShowing);
    EXPECT_FALSE(AdmobHelper::isSignedIn());
    // isSignedIn does reach Java, although its result here is false.
    EXPECT_EQ(take_calls(), "hideAd\nshowAd\nisSignedIn");
}

TEST_F(BridgeJvm, MissingClassOrMethodIsTracedAndLeavesNothingPending) {
    // A failed class or method lookup raises a Java error of its own, so the bridge has to clear
    // it before returning false. The trace names only the method and signature, so a missing class
    // reads the same as a missing method.
    EXPECT_FALSE(
        velmora::jni::call_static_void("org/velmora/game/NoSuchActivity", "shareApp", "()V"));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_FALSE(velmora::jni::call_static_void(AppActivityClassName, "noSuchMethod", "()V"));
    EXPECT_FALSE(env()->ExceptionCheck());
    // A method that exists under another signature is as missing as one that does not.
    EXPECT_FALSE(velmora::jni::call_static_void(AppActivityClassName, "shareApp", "(I)V"));
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(bodies(), (std::vector<std::string>{"java shareApp ()V missing",
                                                  "java noSuchMethod ()V missing",
                                                  "java shareApp (I)V missing"}));
    // The bridge keeps working afterwards.
    AdmobHelper::shareApp();
    // The exact match also shows that none of the three failed calls ran a Java method.
    EXPECT_EQ(take_calls(), "shareApp");
}

TEST_F(BridgeJvm, ThrowingJavaMethodLeavesTheGameRunning) {
    set_throwing(true);
    AdmobHelper::exitDialog();
    EXPECT_FALSE(env()->ExceptionCheck());
    AdmobHelper::ShareFb();
    EXPECT_FALSE(env()->ExceptionCheck());
    set_throwing(false);
    // Both names are present, so the activity was reached each time even though it was set to
    // throw.
    EXPECT_EQ(take_calls(), "extiDialog\nshareFb");
    // The log line is still written after the Java method has thrown.
    EXPECT_EQ(bodies().back(), "log ShareFb");
}

// Checked JNI warns once a native frame holds more local references than its capacity, so a
// leaked class reference per call shows up in the warning check.
TEST_F(BridgeJvm, RepeatedCallsLeaveNoLocalReferencesBehind) {
    // Each round takes both ways out of the bridge, a call that succeeds and a lookup that fails,
    // since either could forget its class reference. JNI promises room for only 16 local
    // references by default, so 100 rounds go well past it.
    for (int i = 0; i < 100; ++i) {
        AdmobHelper::moreGames();
        velmora::jni::call_static_void(AppActivityClassName, "noSuchMethod", "()V");
    }
    // Each call adds 10 characters with its newline, and the last has none: 10 * 100 - 1 = 999.
    // The failed lookups record nothing.
    EXPECT_EQ(take_calls().size(), std::string("moreGames\n").size() * 100 - 1);
}

// The warning check of every test above is only worth something if it can fire.
TEST_F(BridgeJvm, CheckedJniReportsACallMadeWithAnExceptionPending) {
    jclass error = env()->FindClass("java/lang/IllegalStateException");
    env()->ThrowNew(error, "pending on purpose");
    // FindClass is not among the functions JNI allows while an exception is pending, so this call
    // is what draws the warning. Its result may be null.
    jclass again = env()->FindClass("java/lang/Object");
    // Cleared before TearDown makes JNI calls and checks that nothing is pending.
    env()->ExceptionClear();
    if (again)
        env()->DeleteLocalRef(again);
    env()->DeleteLocalRef(error);
    // Taking the output here also removes the provoked warning, which TearDown would otherwise
    // report as a failure.
    EXPECT_NE(take_jvm_output().find("WARNING"), std::string::npos);
}

} // namespace
