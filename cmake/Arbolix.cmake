# How the project's targets are declared. All four functions take:
#
#   FOLDERS dir...   every .cpp and .h directly in these folders
#   SOURCES file...  single files
#   LINK target...   libraries
#   QT               the target uses Qt Widgets: run moc and rcc, precompile Qt's headers

include(GoogleTest)

set(ARBOLIX_STAGE ${PROJECT_BINARY_DIR}/stage)

# Precompiled headers are large and slow to make, so targets share them: one for each mix of
# plain or Qt code with product or test code.
function(_arbolix_header_set name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LINK" ${ARGN})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/Empty.cpp CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/Empty.cpp)
    target_link_libraries(${name} PRIVATE OpenMP::OpenMP_CXX ${ARG_LINK})
    target_precompile_headers(${name} PRIVATE
        <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <mutex> <optional> <set>
        <span> <string> <string_view> <unordered_map> <variant> <vector> ${ARG_HEADERS})
endfunction()

set(_qt_headers <QApplication> <QBoxLayout> <QDialog> <QLabel> <QMenu> <QMouseEvent> <QPainter>
                <QPushButton> <QSettings>)
_arbolix_header_set(headers)
_arbolix_header_set(headers_qt HEADERS ${_qt_headers} LINK Qt6::Widgets)
if(BUILD_TESTING)
    _arbolix_header_set(headers_test HEADERS <gmock/gmock.h> LINK GTest::gmock)
    _arbolix_header_set(headers_test_qt HEADERS <gmock/gmock.h> ${_qt_headers}
                        LINK GTest::gmock Qt6::Widgets)
endif()

# Reads the ARG_ variables of its caller.
function(_arbolix_configure name headers)
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.qrc)
        target_sources(${name} PRIVATE ${files})
    endforeach()
    target_sources(${name} PRIVATE ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK} OpenMP::OpenMP_CXX)

    if(ARG_QT)
        string(APPEND headers _qt)
        target_link_libraries(${name} PUBLIC Qt6::Widgets)
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    endif()
    target_precompile_headers(${name} REUSE_FROM ${headers})
endfunction()

# A static library.
function(arbolix_library name)
    cmake_parse_arguments(ARG "QT" "" "FOLDERS;SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC)
    _arbolix_configure(${name} headers)
endfunction()

# A program. With INSTALL it is staged and installed in that folder of the product.
function(arbolix_program name)
    cmake_parse_arguments(ARG "QT" "INSTALL" "FOLDERS;SOURCES;LINK" ${ARGN})
    add_executable(${name})
    _arbolix_configure(${name} headers)
    if(DEFINED ARG_INSTALL)
        set_target_properties(${name} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${ARBOLIX_STAGE}/${ARG_INSTALL})
        add_dependencies(${name} stage_data)
        install(TARGETS ${name} DESTINATION ${ARG_INSTALL})
        # Staging data leaves the files of these folders that it did not put there.
        set_property(GLOBAL APPEND PROPERTY ARBOLIX_PROGRAM_FOLDERS ${ARG_INSTALL})
    endif()
endfunction()

# A GoogleTest program. With QT, any warning that Qt prints fails the running test.
#
#   NEEDS target...  programs that the tests start
#   OWN_DISPLAY      the tests need the keyboard focus or the pointer, so they run one after
#                    another on a display that no other test uses
function(arbolix_test name)
    cmake_parse_arguments(ARG "QT;OWN_DISPLAY" "" "FOLDERS;SOURCES;LINK;NEEDS" ${ARGN})
    add_executable(${name})
    list(APPEND ARG_LINK test_support GTest::gmock GTest::gtest_main)
    _arbolix_configure(${name} headers_test)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    add_dependencies(${name} stage_data ${ARG_NEEDS})
    if(ARG_QT)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/qt/QtWarningsFail.cpp)
    endif()
    if(ARG_OWN_DISPLAY)
        add_test(NAME ${name}
                 COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-display $<TARGET_FILE:${name}>)
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    endif()
endfunction()

# A Google Benchmark program, run by scripts/bench. NEEDS is as for tests.
function(arbolix_benchmark name)
    cmake_parse_arguments(ARG "QT" "" "FOLDERS;SOURCES;LINK;NEEDS" ${ARGN})
    add_executable(${name})
    list(APPEND ARG_LINK test_support benchmark::benchmark_main)
    _arbolix_configure(${name} headers)
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
    add_dependencies(${name} stage_data ${ARG_NEEDS})
endfunction()
