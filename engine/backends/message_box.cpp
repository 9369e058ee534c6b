#include "message_box.h"

#include "engine/backend.h"
#include "engine/files.h"
#include "engine/log.h"

#include "sdl_ttf_text.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr const char* kFont = "fonts/Marker Felt.ttf"; // the game's own
constexpr float kQuestionPoints = 30;
constexpr float kButtonPoints = 26;
// The box: the question above, No and Yes side by side along the bottom.
constexpr int kMinWidth = 360;
constexpr int kMaxWidth = 640;
constexpr int kHeight = 180;
constexpr int kMargin = 30;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 52;
constexpr int kButtonTop = 108;
constexpr int kQuestionCentre = 52; // y of the question's middle
// The wait looks for events and at its stop condition this often. It polls: SDL's own wait
// wakes itself with a message to the newest window, which on X11 can reach the server after
// the box is gone and end the program with an X error.
constexpr Uint32 kPollMs = 10;
// The game window's events kept for it while the box waits (its expose and focus notices);
// more are dropped so a box left open for hours holds no growing queue.
constexpr std::size_t kMaxHeldEvents = 256;

const SDL_Color kBackground{255, 238, 246, 255};
const SDL_Color kInk{82, 36, 96, 255};
const SDL_Color kButton{255, 255, 255, 255};
const SDL_Color kPressed{250, 200, 226, 255};
const SDL_Color kDefaultRing{214, 64, 150, 255};

enum class Answer { none, no, yes };

// The window an event belongs to; 0 for one of no window (quit, devices).
Uint32 window_of(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return e.key.windowID;
    case SDL_TEXTEDITING:
        return e.edit.windowID;
    case SDL_TEXTINPUT:
        return e.text.windowID;
    case SDL_MOUSEMOTION:
        return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID;
    case SDL_MOUSEWHEEL:
        return e.wheel.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return e.tfinger.windowID;
    default:
        return 0;
    }
}

// Keys, text, the mouse, touches, joysticks and gestures: SDL numbers them in one run.
bool is_input(const SDL_Event& e) {
    return e.type >= SDL_KEYDOWN && e.type < SDL_CLIPBOARDUPDATE;
}

bool inside(const SDL_Rect& r, int x, int y) {
    const SDL_Point p{x, y};
    return SDL_PointInRect(&p, &r);
}

void set_colour(SDL_Renderer* r, const SDL_Color& c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
}

// SDL's own message box: the fallback when our box cannot draw its text. It knows Escape and
// Return (both No here) and clicks, no other key.
bool ask_with_sdl_box(const std::string& title, const std::string& question, SDL_Window* over) {
    enum { no = 0, yes = 1 };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, no,
         "No"},
        {0, yes, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = over;
    box.title = title.c_str();
    box.message = question.c_str();
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int answer = no;
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
        log("could not ask \"%s\": %s", question.c_str(), SDL_GetError());
        return false;
    }
    return answer == yes;
}

// Sets an SDL hint until this goes, then puts back what it was.
class HintForNow {
public:
    HintForNow(const char* name, const char* value) : name_(name) {
        if (const char* was = SDL_GetHint(name)) {
            had_ = true;
            was_ = was;
        }
        SDL_SetHint(name, value);
    }
    HintForNow(const HintForNow&) = delete;
    HintForNow& operator=(const HintForNow&) = delete;
    ~HintForNow() {
        if (had_)
            SDL_SetHint(name_, was_.c_str());
        else
            SDL_ResetHint(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string was_;
};

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

// White text as a texture, tinted as it is drawn; null when it cannot be made.
Texture texture_of(SDL_Renderer* renderer, Image& image) {
    if (image.empty())
        return Texture();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgba.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return Texture();
    Texture t(SDL_CreateTextureFromSurface(renderer, surface));
    SDL_FreeSurface(surface);
    if (t)
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

// The Yes/No box: a small window of its own over the game's, drawn by SDL's software renderer
// in the game's font. It answers on the release of a key or button pressed on it, so neither
// the press that opened it nor the release of the one that answers reaches the game.
class YesNoBox {
public:
    ~YesNoBox() { close(); }

    // Opens the box over `over` (or centred on the screen); false when it cannot, with
    // `text_failed` set when only the text could not be made.
    bool open(const std::string& title, const std::string& question, SDL_Window* over,
              bool* text_failed);
    // Waits until the box is answered, its window closed, the game's window closed, or `stop`
    // says so (those three are No).
    Answer wait(const std::function<bool()>& stop);
    // Closes the window and gives the game back the events that were its own.
    void close();

private:
    Answer on_event(const SDL_Event& e);
    void draw();
    void draw_button(const SDL_Rect& rect, SDL_Texture* label, bool pressed, bool is_default);
    void draw_centred(SDL_Texture* t, int cx, int cy);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Uint32 id_ = 0;
    SDL_Window* game_ = nullptr;
    Uint32 game_id_ = 0;
    int width_ = kMinWidth;
    SDL_Rect no_{};
    SDL_Rect yes_{};
    Texture question_, no_label_, yes_label_;
    SDL_Keycode key_down_ = SDLK_UNKNOWN; // the key pressed on the box, until released
    const SDL_Rect* button_down_ = nullptr;
    bool over_button_down_ = false;
    std::vector<SDL_Event> held_; // the game's own events, back to it when the box closes
};

bool YesNoBox::open(const std::string& title, const std::string& question, SDL_Window* over,
                    bool* text_failed) {
    *text_failed = false;
    auto text = make_sdl_ttf_text();
    Image line;
    if (!text || !text->render(asset_path(kFont), kQuestionPoints, question, line)) {
        *text_failed = true;
        return false;
    }
    width_ = std::clamp(line.width + 2 * kMargin, kMinWidth, kMaxWidth);
    const int gap = width_ - 2 * kButtonWidth;
    no_ = {gap / 3, kButtonTop, kButtonWidth, kButtonHeight};
    yes_ = {width_ - gap / 3 - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight};

    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (over) {
        game_ = over;
        game_id_ = SDL_GetWindowID(over);
        int gx = 0, gy = 0, gw = 0, gh = 0;
        SDL_GetWindowPosition(over, &gx, &gy);
        SDL_GetWindowSize(over, &gw, &gh);
        x = gx + (gw - width_) / 2;
        y = gy + (gh - kHeight) / 2;
    }
    window_ = SDL_CreateWindow(title.c_str(), x, y, width_, kHeight, SDL_WINDOW_HIDDEN);
    if (!window_)
        return false;
    id_ = SDL_GetWindowID(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        return false;
    auto texture = [this, &text](const std::string& s, float points) {
        Image image;
        return text->render(asset_path(kFont), points, s, image) ? texture_of(renderer_, image)
                                                                 : Texture();
    };
    question_ = texture_of(renderer_, line);
    no_label_ = texture("No", kButtonPoints);
    yes_label_ = texture("Yes", kButtonPoints);
    if (!question_ || !no_label_ || !yes_label_) {
        *text_failed = true;
        return false;
    }
    if (over)
        SDL_SetWindowModalFor(window_, over);
    SDL_ShowWindow(window_);
    // The keys go to the box at once, with or without a window manager to hand it the focus.
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
    draw();
    return true;
}

Answer YesNoBox::wait(const std::function<bool()>& stop) {
    for (;;) {
        if (stop && stop())
            return Answer::no;
        SDL_Event e;
        bool any = false;
        while (SDL_PollEvent(&e)) {
            const Answer a = on_event(e);
            if (a != Answer::none)
                return a;
            any = true;
        }
        if (any)
            draw();
        else
            SDL_Delay(kPollMs);
    }
}

Answer YesNoBox::on_event(const SDL_Event& e) {
    const Uint32 window = window_of(e);
    if (window != id_) {
        // The game's window takes no input while the box is up; the rest waits for it.
        if (!is_input(e) && held_.size() < kMaxHeldEvents)
            held_.push_back(e);
        const bool game_closed =
            e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && window == game_id_ &&
                                   e.window.event == SDL_WINDOWEVENT_CLOSE);
        return game_closed ? Answer::no : Answer::none;
    }
    switch (e.type) {
    case SDL_WINDOWEVENT:
        return e.window.event == SDL_WINDOWEVENT_CLOSE ? Answer::no : Answer::none;
    case SDL_KEYDOWN:
        if (!e.key.repeat)
            key_down_ = e.key.keysym.sym;
        return Answer::none;
    case SDL_KEYUP: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k != key_down_)
            return Answer::none;
        key_down_ = SDLK_UNKNOWN;
        if (k == SDLK_y)
            return Answer::yes;
        const bool no = k == SDLK_n || k == SDLK_ESCAPE || k == SDLK_AC_BACK || k == SDLK_RETURN ||
                        k == SDLK_KP_ENTER;
        return no ? Answer::no : Answer::none;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            button_down_ = inside(no_, e.button.x, e.button.y)    ? &no_
                           : inside(yes_, e.button.x, e.button.y) ? &yes_
                                                                  : nullptr;
            over_button_down_ = button_down_ != nullptr;
        }
        return Answer::none;
    case SDL_MOUSEMOTION:
        if (button_down_)
            over_button_down_ = inside(*button_down_, e.motion.x, e.motion.y);
        return Answer::none;
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || !button_down_)
            return Answer::none;
        const SDL_Rect* pressed = button_down_;
        button_down_ = nullptr;
        // A press slid off its button answers nothing, as on any button.
        if (!inside(*pressed, e.button.x, e.button.y))
            return Answer::none;
        return pressed == &yes_ ? Answer::yes : Answer::no;
    }
    default:
        return Answer::none;
    }
}

void YesNoBox::draw_centred(SDL_Texture* t, int cx, int cy) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    const SDL_Rect to{cx - w / 2, cy - h / 2, w, h};
    SDL_SetTextureColorMod(t, kInk.r, kInk.g, kInk.b);
    SDL_RenderCopy(renderer_, t, nullptr, &to);
}

void YesNoBox::draw_button(const SDL_Rect& rect, SDL_Texture* label, bool pressed,
                           bool is_default) {
    // The default button wears a thick ring of the game's pink.
    if (is_default) {
        set_colour(renderer_, kDefaultRing);
        const SDL_Rect ring{rect.x - 4, rect.y - 4, rect.w + 8, rect.h + 8};
        SDL_RenderFillRect(renderer_, &ring);
    }
    set_colour(renderer_, kInk);
    SDL_RenderFillRect(renderer_, &rect);
    set_colour(renderer_, pressed ? kPressed : kButton);
    const SDL_Rect face{rect.x + 2, rect.y + 2, rect.w - 4, rect.h - 4};
    SDL_RenderFillRect(renderer_, &face);
    draw_centred(label, rect.x + rect.w / 2, rect.y + rect.h / 2);
}

void YesNoBox::draw() {
    set_colour(renderer_, kBackground);
    SDL_RenderClear(renderer_);
    draw_centred(question_.get(), width_ / 2, kQuestionCentre);
    const bool held_no = button_down_ == &no_ && over_button_down_;
    const bool held_yes = button_down_ == &yes_ && over_button_down_;
    draw_button(no_, no_label_.get(), held_no, true);
    draw_button(yes_, yes_label_.get(), held_yes, false);
    SDL_RenderPresent(renderer_);
}

void YesNoBox::close() {
    question_.reset();
    no_label_.reset();
    yes_label_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (!window_)
        return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    // The box's keys came from the game's window: they go back to it.
    if (game_)
        SDL_SetWindowInputFocus(game_);
    // What is still queued for the box goes with it; the game's own events go back, in order,
    // behind those it held.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (window_of(e) != id_ && !(is_input(e) && window_of(e) == game_id_) &&
            held_.size() < kMaxHeldEvents)
            held_.push_back(e);
    for (SDL_Event& kept : held_)
        SDL_PushEvent(&kept);
    held_.clear();
}

} // namespace

bool ask_yes_no(const std::string& title, const std::string& question,
                const std::function<bool()>& stop) {
    SDL_Window* over = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    bool text_failed = false;
    Answer answer = Answer::no;
    {
        // A tap on a button answers it even when that tap is what gives the box the focus
        // (SDL drops such a click by default).
        const HintForNow click_through(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        YesNoBox box;
        if (box.open(title, question, over, &text_failed)) {
            answer = box.wait(stop);
        } else if (!text_failed) {
            log("could not ask \"%s\": %s", question.c_str(), SDL_GetError());
            return false;
        }
    }
    // The game draws on: its context stays the current one.
    if (over && context)
        SDL_GL_MakeCurrent(over, context);
    if (text_failed) {
        log("the question's font %s is unreadable: asking in SDL's message box", kFont);
        return ask_with_sdl_box(title, question, over);
    }
    return answer == Answer::yes;
}

void request_quit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

} // namespace engine
