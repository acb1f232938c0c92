# The browser build (emcmake, from `./run web`): the same libraries as the desktop, with
# - Bullet, libspng, zlib and libsndfile compiled from Debian's source packages (unpacked by ./run),
# - the header-only libraries (nlohmann-json, CLI11, stb, tinygltf) reached through a folder of links,
#   since the rest of /usr/include is the host's C library and must not be seen by em++,
# - WebGL 2 through the GLES 3 headers in place of libepoxy (web/include),
# and the page's file system preloaded with the content and the font.
enable_language(C)
set(KOSMARA_WEB_SOURCES "" CACHE PATH "Folder of the unpacked Debian sources: bullet/, libspng/, zlib/, libsndfile/")
set(src ${KOSMARA_WEB_SOURCES})
if(NOT EXISTS "${src}/bullet/src/btBulletDynamicsAll.cpp" OR NOT EXISTS "${src}/libspng/spng/spng.c"
   OR NOT EXISTS "${src}/zlib/inflate.c" OR NOT EXISTS "${src}/libsndfile/src/sndfile.c")
    message(FATAL_ERROR "KOSMARA_WEB_SOURCES must hold the sources of Bullet, libspng, zlib and libsndfile (./run web fetches them)")
endif()

add_library(kosmara_bullet STATIC ${src}/bullet/src/btLinearMathAll.cpp ${src}/bullet/src/btBulletCollisionAll.cpp
                                  ${src}/bullet/src/btBulletDynamicsAll.cpp)
target_include_directories(kosmara_bullet SYSTEM PUBLIC ${src}/bullet/src)
target_compile_options(kosmara_bullet PRIVATE -w)
set_target_properties(kosmara_bullet PROPERTIES CXX_STANDARD 17)
add_library(PkgConfig::BULLET ALIAS kosmara_bullet)

set(zlib_files adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil)
list(TRANSFORM zlib_files PREPEND ${src}/zlib/)
list(TRANSFORM zlib_files APPEND .c)
add_library(kosmara_zlib STATIC ${zlib_files})
target_include_directories(kosmara_zlib SYSTEM PUBLIC ${src}/zlib)
target_compile_options(kosmara_zlib PRIVATE -w)
add_library(kosmara_spng STATIC ${src}/libspng/spng/spng.c)
target_include_directories(kosmara_spng SYSTEM PUBLIC ${src}/libspng/spng)
target_compile_options(kosmara_spng PRIVATE -w)
target_link_libraries(kosmara_spng PUBLIC kosmara_zlib)
add_library(PkgConfig::SPNG ALIAS kosmara_spng)

# libsndfile with its own build, WAV and the other built-in formats only (no Ogg, FLAC or MPEG: those
# codecs would be more source packages).
foreach(off ENABLE_EXTERNAL_LIBS ENABLE_MPEG BUILD_PROGRAMS BUILD_EXAMPLES BUILD_TESTING ENABLE_CPACK
            ENABLE_PACKAGE_CONFIG INSTALL_PKGCONFIG_MODULE INSTALL_MANPAGES BUILD_REGTEST)
    set(${off} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${src}/libsndfile ${CMAKE_BINARY_DIR}/libsndfile EXCLUDE_FROM_ALL)
target_compile_options(sndfile PRIVATE -w)
add_library(PkgConfig::SNDFILE ALIAS sndfile)

# emscripten's own OpenAL, on Web Audio.
add_library(kosmara_openal INTERFACE)
target_link_options(kosmara_openal INTERFACE -lopenal)
add_library(PkgConfig::OPENAL ALIAS kosmara_openal)

set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(entry nlohmann CLI stb tiny_gltf.h)
    if(NOT EXISTS /usr/include/${entry})
        message(FATAL_ERROR "/usr/include/${entry} is missing (./run web installs its packages)")
    endif()
    file(CREATE_LINK /usr/include/${entry} ${web_headers}/${entry} SYMBOLIC)
endforeach()
add_library(kosmara_host_headers INTERFACE)
target_include_directories(kosmara_host_headers SYSTEM INTERFACE ${web_headers})
add_library(nlohmann_json::nlohmann_json ALIAS kosmara_host_headers)
add_library(CLI11::CLI11 ALIAS kosmara_host_headers)
link_libraries(kosmara_host_headers)  # stb and tinygltf are included without a target
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/include)  # <coroutine>
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game reports bad content and options through exceptions it catches; emscripten's default would
# turn every throw into an abort.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(kosmara_web_platform INTERFACE)
target_include_directories(kosmara_web_platform SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/web/include)

# kosmara_web_page(TARGET): links TARGET as build-web/kosmara.js + .wasm + .data and puts the page next
# to it. The content keeps its absolute path, so the built-in content folder is found as on the desktop.
set(KOSMARA_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
function(kosmara_web_page target)
    set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    target_link_options(${target} PRIVATE
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
        -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
        -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
        -lidbfs.js
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@${PROJECT_SOURCE_DIR}/content"
        "SHELL:--preload-file ${KOSMARA_FONT_FILE}@${KOSMARA_FONT_FILE}")
    file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_content})
    target_compile_definitions(${target} PRIVATE KOSMARA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
endfunction()
