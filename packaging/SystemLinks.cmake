# Run by CPack on the staged tree before it is packed: links from /usr/bin, the manual folder and
# the completion folder to the programs, manual pages and completions under the package's prefix,
# so that the programs are on the PATH, "man dbupdate" finds its page and bash completes both
# programs. The links are relative, so that the tree works unpacked under another root too (a
# program finds its libraries and servers from its real place, through $ORIGIN).
set(root ${CPACK_TEMPORARY_DIRECTORY})
set(prefix ${CPACK_PACKAGING_INSTALL_PREFIX})

function(link_to_prefix file link)
  get_filename_component(folder ${root}/${link} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(RELATIVE_PATH relative ${folder} ${root}${prefix}/${file})
  if(NOT EXISTS ${root}${prefix}/${file})
    message(FATAL_ERROR "the package holds no ${prefix}/${file} to link ${link} to")
  endif()
  file(CREATE_LINK ${relative} ${root}/${link} SYMBOLIC)
endfunction()

foreach(program dbupdate oi)
  link_to_prefix(bin/${program} usr/bin/${program})
  link_to_prefix(share/man/man1/${program}.1.gz usr/share/man/man1/${program}.1.gz)
  link_to_prefix(share/bash-completion/completions/${program}
                 usr/share/bash-completion/completions/${program})
endforeach()
