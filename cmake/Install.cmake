# What a player installs: the program, its content, a desktop entry and the icon (drawn by the
# game's own art code), and a Debian package of them made by CPack.
include(GNUInstallDirs)

# The icon, drawn at build time by a small tool that uses the game's art.
add_executable(arrowduel-icon ${CMAKE_SOURCE_DIR}/src/app/tools/icon_main.cpp)
target_link_libraries(arrowduel-icon PRIVATE arrowduel_game)
set(ARROWDUEL_ICON_SIZES 48 128 256)
set(icons "")
foreach(size ${ARROWDUEL_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/arrowduel.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND arrowduel-icon ${size} ${icon}
    DEPENDS arrowduel-icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(arrowduel-icons ALL DEPENDS ${icons})

# The program finds its content from where it is installed: this path from its own folder.
file(RELATIVE_PATH ARROWDUEL_INSTALLED_CONTENT
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/arrowduel/content)
target_compile_definitions(arrowduel_engine PRIVATE
  ARROWDUEL_INSTALLED_CONTENT="${ARROWDUEL_INSTALLED_CONTENT}")

install(TARGETS arrowduel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/arrowduel/content)
# The desktop entry starts the program where it is installed: written at install time, when
# the prefix is known (cmake --install --prefix, or /usr in the package).
install(CODE "
  set(ARROWDUEL_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/arrowduel\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/arrowduel.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/cmake/arrowduel.desktop.in\" \"\${entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")
")

# cpack -G DEB in the build folder: arrowduel_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME arrowduel)
set(CPACK_PACKAGE_VENDOR "Arrow Duel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D archery duel game")
set(CPACK_PACKAGE_DESCRIPTION "Aim, pull and loose: your archer duels waves of enemy archers, \
mages and soldiers. Coins from victories buy weapons, shields, hats, armours and battle supports.")
set(CPACK_PACKAGE_CONTACT "Arrow Duel <hello@arrowduel.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese font is found through fontconfig at run time, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
# libcurl is loaded only when the remote switch is fetched; without it that fetch fails.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcurl4")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# Only the game: the tests and benchmarks install nothing.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
