# Runs in CPack before the package is made: takes the .comment and .note sections out of the
# programs, as Debian's own packaging does beyond a plain strip (CPack strips the symbols).
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/lib/hanjadic/*")
foreach(program ${programs})
  if(NOT IS_SYMLINK "${program}" AND EXISTS "${program}")
    file(READ "${program}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND "${CPACK_HJ_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "cannot strip ${program}")
      endif()
    endif()
  endif()
endforeach()
