// Where files are: the asset folder (read-only) and the writable folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The folder the game's images, sounds, particle files and font are read from ("assets" until
// set).
void set_asset_dir(const std::string& dir);
const std::string& asset_dir();
// Whether some of the asset folder's files are still on their way: in a browser, the packages
// after the title's arrive while the title plays. Work that needs them waits
// (when_assets_arrived); a missing file is then not yet a fault.
void set_assets_arriving(bool arriving);
bool assets_arriving();
// Runs `then` now when no assets are on their way, else once they are all in (in the order
// asked, when set_assets_arriving(false) is called). `child_waits`: a child waits for it (a
// screen asked for), so the host shows that the game is loading.
void when_assets_arrived(std::function<void()> then, bool child_waits = false);
// Whether a child waits for them.
bool child_awaits_assets();
// Full path of an asset named by the game (a relative name such as "fonts/Marker Felt.ttf").
std::string asset_path(const std::string& name);
// Full path for a file name found inside an asset (untrusted): only its base name is used,
// so "../x.png" or "/etc/x.png" resolve to "x.png" in the asset folder. Empty when nothing
// is left of the name.
std::string untrusted_asset_path(const std::string& name);
// The base name untrusted_asset_path() resolves ("" when nothing is left of the name).
std::string untrusted_base_name(const std::string& name);

// The usual writable folder of the program called `name`: $XDG_DATA_HOME/NAME, else
// $HOME/.local/share/NAME, each only when absolute; empty when neither is.
std::string default_writable_dir(const std::string& name);
// Where the game's picture goes (the current folder until set).
void set_writable_dir(const std::string& dir);
// The folder where the game writes its picture (created on demand).
const std::string& writable_dir();

// Why a read failed.
enum class ReadError { none, missing, not_regular, too_large, unreadable };
// A few words for a message ("not a regular file").
const char* describe(ReadError error);
// Reads a whole regular file; false (with the reason) when it is missing, unreadable, not a
// regular file (a folder, a FIFO, a device: opened without blocking and never read) or larger
// than `max_bytes`.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out, std::size_t max_bytes,
               ReadError* error = nullptr);
// The same for a file of the asset folder: a link is not followed (it could lead anywhere).
bool read_asset_file(const std::string& path, std::vector<std::uint8_t>& out, std::size_t max_bytes,
                     ReadError* error = nullptr);
// The first `bytes` bytes (or fewer) of a regular file of the asset folder, as read_asset_file.
bool read_asset_head(const std::string& path, std::vector<std::uint8_t>& out, std::size_t bytes);
// True when something (a file or a folder) is at `path`.
bool file_exists(const std::string& path);

} // namespace engine
