# make install: the program and what a desktop, man and AppStream need, under
# CMAKE_INSTALL_PREFIX (and DESTDIR). make package: the same as a Debian package.
set(FT_DATA ${CMAKE_INSTALL_DATADIR})
# The manual page and the changelog go in compressed, as Debian has them;
# compressed again whenever they change.
foreach(doc fourier-tutor.1 changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/${doc})
  execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/doc/${doc} OUTPUT_FILE ${PROJECT_BINARY_DIR}/${doc}.gz
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(TARGETS fourier-tutor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/fourier-tutor.desktop DESTINATION ${FT_DATA}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/fourier-tutor.svg DESTINATION ${FT_DATA}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/io.github.fourier_tutor.FourierTutor.metainfo.xml
        DESTINATION ${FT_DATA}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/fourier-tutor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/doc/manual.md ${PROJECT_SOURCE_DIR}/doc/teaching.md ${PROJECT_SOURCE_DIR}/doc/copyright
              ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${FT_DATA}/doc/fourier-tutor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fourier-tutor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "demonstrations of the sampling theorem and Fourier optics")
# CPack puts the summary first and indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A program for the classroom: a menu in the terminal offers five
demonstrations. A sine wave is sampled and rebuilt by the sinc
interpolation sum; 2-D sine patterns are shown with their spectra,
thinned and rebuilt; a phase object is made visible by phase contrast;
a grating is filtered in the Fourier plane.

The pictures are 16-colour level maps with a legend, shown in a window
where there is a desktop, else inside the terminal (kitty graphics,
sixel or coloured text cells).")
set(FT_PACKAGE_MAINTAINER "fourier-tutor developers <fourier-tutor@lists.example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window library is loaded at run time, only when a window is wanted.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libsdl2-2.0-0)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
