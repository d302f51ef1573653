# The install layout: the executable in bin/, the content in share/thudder/content, where the
# executable looks for it (beside the share/ of its own prefix), so an installed thudder runs
# from any directory. The content sits in its own directory under share/thudder: with a
# prefix of ~/.local, share/thudder is also the default persistent data directory.
include(GNUInstallDirs)
install(TARGETS thudder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/thudder/content)
