# Every outside library; scripts/setup installs them.

set(OpenGL_GL_PREFERENCE GLVND)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets OpenGLWidgets Test)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(pugixml REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(assimp REQUIRED)

find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
add_library(FreeImage::FreeImage UNKNOWN IMPORTED)
set_target_properties(FreeImage::FreeImage PROPERTIES IMPORTED_LOCATION ${FREEIMAGE_LIBRARY})

if(BUILD_TESTING)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
endif()
