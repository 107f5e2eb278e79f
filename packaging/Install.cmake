# Installing the game like any desktop game: the program in bin/, its data
# in share/touchriddles/Assets (found from bin/ at run time, so any prefix
# works), a menu entry and a 256 px icon drawn from the game's own art.
# `cpack -G DEB` in a build folder turns the same layout into a Debian
# package (scripts/package).

# The icon is drawn at build time from packaging/icon.svg.
add_executable(make_icon packaging/make_icon.cpp)
target_link_libraries(make_icon PRIVATE SDL2::SDL2 SDL2_image::SDL2_image tr_flags)
set(TR_ICON "${CMAKE_CURRENT_BINARY_DIR}/touchriddles.png")
add_custom_command(
  OUTPUT "${TR_ICON}"
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:make_icon>
          "${CMAKE_CURRENT_SOURCE_DIR}/packaging/icon.svg" "${TR_ICON}" 256
  DEPENDS make_icon packaging/icon.svg
  COMMENT "Drawing the 256 px icon")
add_custom_target(icon ALL DEPENDS "${TR_ICON}")

install(TARGETS touchriddles RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY Assets/ DESTINATION "${TR_DATA_DIR}/Assets")
install(FILES packaging/touchriddles.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TR_ICON}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")

# The Debian package depends on what scripts/runtime-packages lists, and on
# the versions of the C and C++ runtimes the program was linked against.
file(STRINGS scripts/runtime-packages TR_RUNTIME_PACKAGES REGEX "^[^#]")
list(JOIN TR_RUNTIME_PACKAGES ", " TR_DEB_DEPENDS)
set(CPACK_PACKAGE_NAME "touchriddles")
set(CPACK_PACKAGE_VENDOR "Touch Riddles")
set(TR_PACKAGE_CONTACT "Touch Riddles <packages@touchriddles.invalid>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${TR_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual touch puzzle game: draw, rub, scan and drag to solve riddles")
set(CPACK_PACKAGE_DESCRIPTION
    "A long series of numbered riddles, one per screen, each solved with one gesture: draw a line along a path, rub out part of the picture, sweep a lens over it, or drag items onto targets.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "touchriddles")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TR_DEB_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
