// What the fuzz targets share: a quiet log, a private asset folder and an engine context for
// the process.
#pragma once

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace velmora::fuzz {

// A fresh temporary folder, the fuzz engine's asset folder, removed when the process exits.
inline const std::string& scratch_asset_dir() {
    static const velmora::test::TempFolder folder("velmora-fuzz");
    return folder.path();
}

// The engine context of the targets that reach the engine's services, made at the first input
// with the scratch folder as its asset folder and destroyed when the process exits.
inline engine::Engine& fuzz_engine() {
    static engine::Engine context([] {
        engine::EngineDef def;
        def.asset_dir = scratch_asset_dir();
        return def;
    }());
    return context;
}

// The engine logs every bad file it meets; fuzzing feeds it millions. The log is the fuzz
// engine's, made here if it is not yet.
inline void quiet_log() {
    static const bool done = [] {
        fuzz_engine();
        engine::set_log_sink({});
        return true;
    }();
    (void)done;
}

// Writes `size` bytes to `path`; aborts when it cannot, since every later check would lie.
inline void write_whole_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

} // namespace velmora::fuzz
