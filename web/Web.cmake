# The web build's third-party libraries (included from the top CMakeLists when
# configured with emcmake, see scripts/web.sh): header-only ones straight from
# Debian's -dev packages, the rest built from Debian's sources into the cache
# folders given as EC_WEB_SDL2, EC_WEB_BULLET, EC_WEB_SQLITE and EC_WEB_IMGUI.
foreach(v EC_WEB_SDL2 EC_WEB_BULLET EC_WEB_SQLITE EC_WEB_IMGUI)
  if(NOT ${v} OR NOT EXISTS ${${v}})
    message(FATAL_ERROR "${v} must name a built library folder; build with ./scripts/web.sh")
  endif()
endforeach()

# Only the header-only libraries, not the host's whole /usr/include.
set(EC_WEB_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${EC_WEB_HEADERS})
foreach(d nlohmann glm spdlog fmt CLI stb)
  if(NOT EXISTS ${EC_WEB_HEADERS}/${d})
    file(CREATE_LINK /usr/include/${d} ${EC_WEB_HEADERS}/${d} SYMBOLIC)
  endif()
endforeach()

# One interface target per library, so that each is linked by its owner only
# (see "Who owns which library" in the top CMakeLists).
function(ec_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
  target_link_libraries(${name} INTERFACE ${L_LIBS})
  target_link_options(${name} INTERFACE ${L_OPTIONS})
  target_compile_definitions(${name} INTERFACE ${L_DEFINES})
endfunction()
ec_web_library(ec_web_common INCLUDES ${CMAKE_SOURCE_DIR}/web/compat ${EC_WEB_HEADERS}
  DEFINES FMT_HEADER_ONLY OPTIONS -fexceptions)
ec_web_library(ec_web_sdl2 INCLUDES ${EC_WEB_SDL2}/include/SDL2 LIBS ${EC_WEB_SDL2}/lib/libSDL2.a)
ec_web_library(ec_web_bullet INCLUDES ${EC_WEB_BULLET}/include/bullet
  LIBS ${EC_WEB_BULLET}/lib/libBulletDynamics.a ${EC_WEB_BULLET}/lib/libBulletCollision.a
       ${EC_WEB_BULLET}/lib/libLinearMath.a)
ec_web_library(ec_web_sqlite INCLUDES ${EC_WEB_SQLITE}/include LIBS ${EC_WEB_SQLITE}/lib/libsqlite3.a)
ec_web_library(ec_web_imgui INCLUDES ${EC_WEB_IMGUI}/include/imgui LIBS ${EC_WEB_IMGUI}/lib/libimgui.a
  DEFINES IMGUI_IMPL_OPENGL_ES3)
ec_web_library(ec_web_openal OPTIONS -lopenal)
ec_web_library(ec_web_stb INCLUDES ${EC_WEB_HEADERS}/stb)
# WebGL 2 is linked by ec_web_executable; CLI11 is header-only, in ec_web_common's folder.
set(EC_LIB_COMMON ec_web_common)
set(EC_LIB_SDL2 ec_web_sdl2)
set(EC_LIB_GL "")
set(EC_LIB_BULLET ec_web_bullet)
set(EC_LIB_SQLITE ec_web_sqlite)
set(EC_LIB_OPENAL ec_web_openal)
set(EC_LIB_IMGUI ec_web_imgui)
set(EC_LIB_STB ec_web_stb)
set(EC_LIB_CLI11 "")
set(EC_LIB_CURL "")  # the page sends with fetch (web/analytics.js)
set(EC_LIB_ZLIB "")

# Exceptions are part of the game's error handling (routines, tweens, loading).
add_compile_options(-fexceptions)
# The <coroutine> of web/compat is the experimental one clang 14 warns about;
# EM_ASM's JavaScript uses $0, $1 for its arguments (after -Wpedantic).
set(EC_WEB_WARNINGS -Wno-deprecated-experimental-coroutine -Wno-dollar-in-identifier-extension)
set(EC_ASSETS_DIR /assets)
set(EC_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(EC_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# What the page needs beside the game's own code: the stb implementations
# (libstb.so holds them on the desktop) and the loop the browser drives.
set(EC_WEB_SOURCES ${CMAKE_SOURCE_DIR}/web/StbImplementation.c)

# The font with only the glyphs the game bakes (engine/gl/Font.cpp's
# Characters(): printable ASCII, Latin-1 and its few symbols), 40 KB of the
# 760 KB file. Same metrics and kerning; the page finds it at the same path.
set(EC_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(EC_WEB_FONT_SUBSET ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
set(EC_WEB_FONT_CHARACTERS
  "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-2019,U+201C-201D,U+2022,U+2026,U+20AC,U+2190-2193,U+2605,U+2665,U+2713-2714")
add_custom_command(OUTPUT ${EC_WEB_FONT_SUBSET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
  COMMAND /usr/bin/python3 -m fontTools.subset ${EC_WEB_FONT} --unicodes=${EC_WEB_FONT_CHARACTERS}
          --drop-tables+=FFTM --output-file=${EC_WEB_FONT_SUBSET}
  DEPENDS ${EC_WEB_FONT} ${CMAKE_SOURCE_DIR}/web/Web.cmake
  COMMENT "The font's glyphs the game draws")
add_custom_target(ec_web_font DEPENDS ${EC_WEB_FONT_SUBSET})

# The page goes to build/web/site/: only what a browser needs (web/make-site.py).
function(ec_web_executable target)
  set(site ${CMAKE_BINARY_DIR}/site)
  target_sources(${target} PRIVATE ${EC_WEB_SOURCES})
  target_link_libraries(${target} PRIVATE ec_web_stb)
  add_dependencies(${target} ec_web_font)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=[FS,ENV] -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/analytics.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${EC_WEB_FONT_SUBSET}@${EC_WEB_FONT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/analytics.js
    ${EC_WEB_FONT_SUBSET})
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
  # Every build, after the game's link: the page, its worker and its icons
  # change without one (make-site.py redoes only what changed).
  add_custom_target(ec_web_site ALL COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/make-site.py ${site} VERBATIM)
  add_dependencies(ec_web_site ${target})
endfunction()
