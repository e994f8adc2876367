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

add_library(ec_web_third_party INTERFACE)
target_include_directories(ec_web_third_party SYSTEM INTERFACE
  ${CMAKE_SOURCE_DIR}/web/compat ${EC_WEB_HEADERS} ${EC_WEB_HEADERS}/stb
  ${EC_WEB_SDL2}/include/SDL2 ${EC_WEB_BULLET}/include/bullet ${EC_WEB_SQLITE}/include
  ${EC_WEB_IMGUI}/include/imgui)
target_compile_definitions(ec_web_third_party INTERFACE FMT_HEADER_ONLY IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(ec_web_third_party INTERFACE
  ${EC_WEB_IMGUI}/lib/libimgui.a ${EC_WEB_SDL2}/lib/libSDL2.a
  ${EC_WEB_BULLET}/lib/libBulletDynamics.a ${EC_WEB_BULLET}/lib/libBulletCollision.a
  ${EC_WEB_BULLET}/lib/libLinearMath.a ${EC_WEB_SQLITE}/lib/libsqlite3.a)
target_link_options(ec_web_third_party INTERFACE -lopenal -fexceptions)
set(EC_THIRD_PARTY ec_web_third_party)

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

function(ec_web_executable target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_sources(${target} PRIVATE ${EC_WEB_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=[FS,ENV] -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${font}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/index.html)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html)
endfunction()
