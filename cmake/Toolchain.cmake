# Compiler and linker settings that hold for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Fused multiply-add would make the same seed grow different trees on different processors.
# Table rows name only the fields that differ from their defaults.
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -ffp-contract=off)

# Qt asks for it, and shared precompiled headers only fit if all code agrees.
add_compile_options(-fPIC)

if(ARBOLIX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

# Coverage for the fuzz targets, which link the fuzzer's own entry; clang only.
if(ARBOLIX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Data races in the parallel loops; clang only.
if(ARBOLIX_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Relative paths let several checkouts share the cache; the sloppiness admits precompiled
    # headers. The headers' times stay checked: a header that changes while a file compiles (a
    # merge or a checkout beside a running build) is hashed after the compile, so without the
    # check the cache would keep an object of the old header under the new one's name, and hand
    # it to every checkout that holds the new header.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()
