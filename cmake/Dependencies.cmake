# Every library comes from Debian packages installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(PNG REQUIRED)
find_package(box2d REQUIRED)
find_package(pugixml REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Xlib (which SDL2's own package brings): whether a window manager runs, for full screen.
find_package(X11)

# libcurl is loaded when the first HTTPS request is made (engine/platform/https.cpp), so a run
# that fetches nothing does not load it and what it brings: only its headers are built against.
add_library(arrowduel_curl_headers INTERFACE)
target_include_directories(arrowduel_curl_headers INTERFACE ${CURL_INCLUDE_DIRS})

set(ARROWDUEL_ENGINE_DEPS
  SDL2::SDL2 SDL2_ttf::SDL2_ttf PNG::PNG
  box2d::box2d PkgConfig::FONTCONFIG nlohmann_json::nlohmann_json Threads::Threads
  arrowduel_curl_headers ${CMAKE_DL_LIBS})
if(X11_FOUND)
  list(APPEND ARROWDUEL_ENGINE_DEPS X11::X11)
endif()
set(ARROWDUEL_ZEQ_DEPS nlohmann_json::nlohmann_json)
set(ARROWDUEL_GAME_DEPS pugixml::pugixml OpenSSL::Crypto nlohmann_json::nlohmann_json)
