/*
 * Makes a canvas's WebGL 2 context and turns the page's touch, mouse, key and visibility events
 * into the engine's own. open() creates the context and then registers static handlers that get
 * the object back through their user data pointer. The handlers only append to pending_, and
 * poll() hands the queue over in order of arrival. Mouse and fingers share a single touch: holder_
 * says who has it, and everyone else is ignored until it is released.
 */
#include "web_platform.h"

#include "engine/log.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <string>

namespace engine {
namespace {

// The canvas's rectangle on the page, in CSS pixels: a mouse event outside the canvas (a drag
// that left it) is placed relative to it too.
// clang-format off
EM_JS(void, web_canvas_rect, (const char* selector, double* out), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 0, height: 0 };
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});
// clang-format on

class WebPlatform final : public Platform {
public:
    // Copies the selector and touches nothing on the page; the context and the handlers come with
    // open().
    explicit WebPlatform(const char* canvas) : canvas_(canvas) {}
    ~WebPlatform() override;

    bool open(const EngineDef& def) override;
    // Applies to later touches only: events already in pending_ keep the coordinates worked out
    // with the former size.
    void set_design_size(Size design) override { design_ = design; }
    void poll(std::vector<PlatformEvent>& out) override;
    void swap_buffers() override {} // the browser shows the frame when the callback returns
    Size drawable_size() const override;
    double seconds() const override { return emscripten_get_now() / 1000.0; }
    // The test for a positive handle matters: with no context made and none current, both sides
    // would be 0 and compare equal.
    bool context_current() const override {
        return context_ > 0 && emscripten_webgl_get_current_context() == context_;
    }

private:
    // Static because emscripten takes plain function pointers; `self` is the WebPlatform given at
    // registration. The returned value tells the browser whether the event was consumed, so that
    // its default action is prevented.
    static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL on_visibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    void listen(bool on);
    void push_touch(PlatformEvent::Type type, double client_x, double client_y);
    void lifecycle(bool background);

    std::string canvas_;
    // Positive once open() has succeeded; zero or a negative error code means there is no context.
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    Size design_;
    // Events gathered since the last poll(), oldest first.
    std::vector<PlatformEvent> pending_;
    // The one touch: who holds it (the mouse, or which finger).
    enum class Holder { none, mouse, finger };
    Holder holder_ = Holder::none;
    // The browser's identifier of the holding finger, meaningful only while holder_ is finger.
    long finger_ = 0;
    // The last touch position in design coordinates, reused where no new one can be worked out.
    Vec2 last_view_;
    bool background_ = false;
};

bool WebPlatform::open(const EngineDef& def) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE; // the page behind must not show through the game
    // Only the presence of a depth or stencil buffer can be asked for here, so a def.depth of 16
    // or 24 gives the same request.
    attrs.depth = def.depth > 0;
    attrs.stencil = def.stencil > 0;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    if (context_ <= 0) {
        log("could not create a WebGL 2 context on %s", canvas_.c_str());
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    design_ = def.design;

    // Comes last, so a failed open() leaves no handlers registered.
    listen(true);
    return true;
}

// The handlers hold a raw pointer to this object, so they are removed before it goes.
WebPlatform::~WebPlatform() {
    listen(false);
    if (context_ > 0)
        emscripten_webgl_destroy_context(context_);
}

// Registers the page's event handlers, or (`on` false) removes them.
void WebPlatform::listen(bool on) {
    // A null callback is how emscripten unregisters a handler, so the same calls serve both ways
    // and the two lists cannot drift apart.
    const char* c = canvas_.c_str();
    void* self = on ? this : nullptr;
    const auto touch = on ? on_touch : nullptr;
    const auto mouse = on ? on_mouse : nullptr;
    const auto key = on ? on_key : nullptr;
    emscripten_set_touchstart_callback(c, self, EM_TRUE, touch);
    emscripten_set_touchmove_callback(c, self, EM_TRUE, touch);
    emscripten_set_touchend_callback(c, self, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(c, self, EM_TRUE, touch);
    emscripten_set_mousedown_callback(c, self, EM_TRUE, mouse);
    // Moves and the release are heard on the whole page: a drag may leave the canvas.
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousemove_callback(window, self, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(window, self, EM_TRUE, mouse);
    emscripten_set_keydown_callback(window, self, EM_TRUE, key);
    emscripten_set_keyup_callback(window, self, EM_TRUE, key);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, on ? on_visibility : nullptr);
}

// Appends to `out` without clearing it; each event is delivered once.
void WebPlatform::poll(std::vector<PlatformEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

// The canvas's drawing buffer in pixels, which may differ from the CSS size that push_touch()
// measures against.
Size WebPlatform::drawable_size() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
    return {float(w), float(h)};
}

// Maps a position in the browser's window to design coordinates and queues it. With the canvas's
// left edge at 100, 400 CSS pixels wide and a design width of 800, client_x 300 gives (300 - 100)
// * 800 / 400 = 400; client_x 50, left of the canvas, gives -100. A canvas without area would mean
// dividing by zero, so the last position is used instead.
void WebPlatform::push_touch(PlatformEvent::Type type, double client_x, double client_y) {
    double rect[4];
    web_canvas_rect(canvas_.c_str(), rect);
    Vec2 view = last_view_;
    if (rect[2] > 0 && rect[3] > 0)
        view = {float((client_x - rect[0]) * double(design_.width) / rect[2]),
                float((client_y - rect[1]) * double(design_.height) / rect[3])};
    pending_.push_back(PlatformEvent::touch(type, view));
    last_view_ = view;
}

EM_BOOL WebPlatform::on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    using T = PlatformEvent::Type;
    // The list also holds fingers that did not cause this event, hence the isChanged test.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged)
            continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A second finger is ignored while the touch is held, and does not inherit it when the
            // first lifts: it has to touch down anew.
            if (p->holder_ != Holder::none)
                continue;
            p->holder_ = Holder::finger;
            p->finger_ = t.identifier;
            p->push_touch(T::touch_began, t.clientX, t.clientY);
            continue;
        }
        if (p->holder_ != Holder::finger || t.identifier != p->finger_)
            continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            p->push_touch(T::touch_moved, t.clientX, t.clientY);
        } else {
            p->holder_ = Holder::none;
            p->push_touch(type == EMSCRIPTEN_EVENT_TOUCHEND ? T::touch_ended : T::touch_cancelled,
                          t.clientX, t.clientY);
        }
    }
    // Claimed: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL WebPlatform::on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    using T = PlatformEvent::Type;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Only the primary button starts a touch, and not while a finger holds it.
        if (e->button != 0 || p->holder_ != Holder::none)
            return EM_FALSE;
        p->holder_ = Holder::mouse;
        p->push_touch(T::touch_began, e->clientX, e->clientY);
        return EM_TRUE;
    }
    if (p->holder_ != Holder::mouse)
        return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        p->push_touch(T::touch_moved, e->clientX, e->clientY);
    } else if (e->button == 0) {
        // Releasing another button during a drag does not get here, so the drag goes on.
        p->holder_ = Holder::none;
        p->push_touch(T::touch_ended, e->clientX, e->clientY);
    }
    return EM_FALSE;
}

EM_BOOL WebPlatform::on_key(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    // Backspace is not the back key: a child leaning on the keyboard must not leave the screen.
    const bool back = std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "GoBack") == 0 ||
                      std::strcmp(e->key, "BrowserBack") == 0;
    if (!back)
        return EM_FALSE;
    // Auto-repeats of a held key queue nothing, yet are still claimed below so that the browser
    // does not act on them.
    if (!e->repeat) {
        PlatformEvent pe;
        pe.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? PlatformEvent::Type::key_pressed
                                                   : PlatformEvent::Type::key_released;
        pe.key = KeyCode::back;
        p->pending_.push_back(pe);
    }
    return EM_TRUE;
}

EM_BOOL WebPlatform::on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebPlatform*>(self)->lifecycle(e->hidden != 0);
    return EM_FALSE;
}

// Queues a change of visibility once: a repeat of the current state is dropped.
void WebPlatform::lifecycle(bool background) {
    if (background == background_)
        return;
    background_ = background;
    // A touch that was down when the tab was left will never see its end.
    if (background && holder_ != Holder::none) {
        holder_ = Holder::none;
        PlatformEvent cancel;
        cancel.type = PlatformEvent::Type::touch_cancelled;
        // Already in design coordinates, so the event is queued directly; it precedes the
        // background event, letting the game finish the touch first.
        cancel.view = last_view_;
        pending_.push_back(cancel);
    }
    PlatformEvent pe;
    pe.type = background ? PlatformEvent::Type::did_enter_background
                         : PlatformEvent::Type::will_enter_foreground;
    pending_.push_back(pe);
}

} // namespace

std::unique_ptr<Platform> make_web_platform(const char* canvas) {
    return std::make_unique<WebPlatform>(canvas);
}

} // namespace engine
