#include "bridge/AdmobHelper.h"

#include "bridge/jni_bridge.h"
#include "bridge/stand_in.h"
#include "engine/log.h"

// FindClass takes the name with slashes, not dots. The extern declaration in the header gives this
// const pointer external linkage; without it the name would be local to this file.
const char* const AppActivityClassName = "org/velmora/game/AppActivity";

namespace {

// One row per operation, in the order the class declares them: the Java method it calls, its
// JNI signature and the debug line it writes (null: none).
struct JavaCall {
    const char* method;
    // "()V" takes nothing and returns void, "(J)V" takes one Java long. A mismatch with the Java
    // declaration makes the lookup fail as if the method were absent.
    const char* signature;
    const char* log_line;
};

enum Op : int {
    hide_ad,
    show_ad,
    show_ad_full_screen,
    preload_full_ad,
    share_app,
    rate_us,
    more_games,
    game_desc,
    playphone_show_leder_board,
    playphone_submitscore,
    exit_dialog,
    chartboost_fullscreen,
    chartboost_moreapp,
    chartboost_video_add,
    chartboost_rewarded_video,
    adcolony_rewarded_video,
    appnext_video_ad,
    applovin_full_ad,
    leader_board,
    show_video,
    view_board,
    share_twitter,
    share_fb,
    is_signed_in,
    sign_in,
    sign_out,
    submit_score,
    unlock_achievement,
    increment_achievement,
    show_achievements,
    show_leaderboards,
    show_leaderboard,
};

constexpr JavaCall kJavaCalls[] = {
    {"hideAd", "()V", nullptr},
    {"showAd", "()V", nullptr},
    {"showFullAd", "()V", "Android full screen called"},
    {"Prealod_fullad", "()V", nullptr},
    {"shareApp", "()V", nullptr},
    {"rateUs", "()V", nullptr},
    {"moreGames", "()V", nullptr},
    {"game_desc", "()V", nullptr},
    {"playphone_showLederBoard", "()V", nullptr},
    {"playphone_submitscore", "()V", nullptr},
    {"extiDialog", "()V", nullptr},
    {"showChartboost_FULLAD", "()V", "CHARTBOOST FULLAD CALLED"},
    {"showChartboost_MOREAPP", "()V", "CHARTBOOST MOREAPP CALLED"},
    {"showChartboost_MOREAPP", "()V", "CHARTBOOST VIDEO_ADD CALLED"},
    {"showChartboost_VIDEOADD", "()V", "CHARTBOOST REWARDED_VIDEO CALLED"},
    {"Adcolony_V4V_Video", "()V", "ADCOLONY REWARDED_VIDEO CALLED"},
    {"APPNEXT_VIDEO_AD", "()V", "APPNEXT_VIDEO_AD CALLED"},
    {"AppLovin_FullAd", "()V", "AppLovin_FullAd CALLED"},
    {"viewBoard", "()V", "LeaderBoard CALLED"},
    {"displayVideoAds", "()V", "showVideo"},
    {"showLeaderBoard", "()V", "showLeaderBoard"},
    {"shareTwitter", "()V", "shareTwitter"},
    {"shareFb", "()V", "ShareFb"},
    {"isSignedIn", "()V", "isSignedIn"},
    {"gameServicesSignIn", "()V", "signIn leaderboard"},
    {"gameServicesSignOut", "()V", "gameServicesSignOut leaderboard"},
    {"Submit_Score", "(J)V", "Submit_Score leaderboard"},
    {"unlockAchievement", "()V", "unlockAchievement leaderboard"},
    {"incrementAchievement", "()V", "incrementAchievement leaderboard"},
    {"showAchievements", "()V", "showAchievements leaderboard"},
    {"showLeaderBoard", "()V", "showLeaderBoard leaderboard"},
    {"showLeaderboard", "()V", "showLeaderboard leaderboard"},
};
// show_leaderboard is the last Op, 31, so the table must have 32 rows. Only the count is checked:
// a row in the wrong place still compiles and calls another operation's method. An Op added at the
// end must replace show_leaderboard here.
static_assert(sizeof(kJavaCalls) / sizeof(kJavaCalls[0]) == show_leaderboard + 1);

// Calls the row's method of the activity class; the log line is written whether or not Java
// answered, and a host standing in for a missing activity hears of the call. True when the
// method was found.
bool call(Op op, const jvalue* args = nullptr) {
    const JavaCall& row = kJavaCalls[op];
    bool found =
        velmora::jni::call_static_void(AppActivityClassName, row.method, row.signature, args);
    if (row.log_line)
        engine::log("%s", row.log_line);
    if (!found)
        velmora::stand_in_for_activity(row.method);
    return found;
}

} // namespace

bool AdmobHelper::isAdShowing = true;

void AdmobHelper::hideAd() {
    // When the method is missing, the flag keeps its old value. A Java method that throws still
    // counts as found, since the bridge clears the exception and returns true.
    if (call(hide_ad))
        isAdShowing = false;
}

void AdmobHelper::showAd() {
    if (call(show_ad))
        isAdShowing = true;
}

void AdmobHelper::showAdFullScreen() {
    call(show_ad_full_screen);
}
void AdmobHelper::Prealod_fullad() {
    call(preload_full_ad);
}
void AdmobHelper::shareApp() {
    call(share_app);
}
void AdmobHelper::rateUs() {
    call(rate_us);
}
void AdmobHelper::moreGames() {
    call(more_games);
}
void AdmobHelper::game_desc() {
    // Needs the Op:: prefix: inside the class the bare name means this member function, not the
    // enumerator.
    call(Op::game_desc);
}
void AdmobHelper::playphone_showLederBoard() {
    call(playphone_show_leder_board);
}
void AdmobHelper::playphone_submitscore() {
    call(Op::playphone_submitscore);
}
void AdmobHelper::exitDialog() {
    call(exit_dialog);
}
void AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN() {
    call(chartboost_fullscreen);
}
void AdmobHelper::SHOW_SHARTBOOST_MOREAPP() {
    call(chartboost_moreapp);
}
void AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD() {
    call(chartboost_video_add);
}
void AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO() {
    call(chartboost_rewarded_video);
}
void AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO() {
    call(adcolony_rewarded_video);
}
void AdmobHelper::APPNEXT_VIDEO_AD() {
    call(appnext_video_ad);
}
void AdmobHelper::AppLovin_FullAd() {
    call(applovin_full_ad);
}
void AdmobHelper::LeaderBoard() {
    call(leader_board);
}
void AdmobHelper::showVideo() {
    call(show_video);
}
void AdmobHelper::viewBoard() {
    call(view_board);
}
void AdmobHelper::shareTwitter() {
    call(share_twitter);
}
void AdmobHelper::ShareFb() {
    call(share_fb);
}

// The Java method is void and can carry no answer, so the result is false whether or not it was
// found.
bool AdmobHelper::isSignedIn() {
    call(is_signed_in);
    return false;
}

void AdmobHelper::signIn() {
    call(sign_in);
}
void AdmobHelper::signOut() {
    call(sign_out);
}

void AdmobHelper::submitScore(long score) {
    jvalue args[1];
    // The j member matches the J in the row's signature; the cast widens the score where long has
    // 32 bits.
    args[0].j = jlong(score);
    call(submit_score, args);
}

// The identifiers are not sent: the Java methods take no arguments.
void AdmobHelper::unlockAchievement(const char*) {
    call(unlock_achievement);
}
void AdmobHelper::incrementAchievement(const char*, int) {
    call(increment_achievement);
}
void AdmobHelper::showAchievements() {
    call(show_achievements);
}
// Reaches the same Java method as viewBoard, with another log line; showLeaderboard below differs
// in the case of one letter, which makes it a separate method to JNI.
void AdmobHelper::showLeaderboards() {
    call(show_leaderboards);
}
void AdmobHelper::showLeaderboard(const char*) {
    call(show_leaderboard);
}
