# The renderer benchmark: the director and the GLES renderer against a hand-written GLES loop
# on the same off-screen context. Included by bench/CMakeLists.txt.
find_package(benchmark REQUIRED)
pkg_check_modules(BENCH_GLES REQUIRED IMPORTED_TARGET glesv2)
add_executable(renderer_bench ${CMAKE_CURRENT_LIST_DIR}/renderer_bench.cpp)
target_include_directories(renderer_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(renderer_bench PRIVATE velmora_backends benchmark::benchmark
    PkgConfig::BENCH_GLES)
