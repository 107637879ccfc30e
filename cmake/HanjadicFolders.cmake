# The layers of the tree, enforced by the build: a library sees the headers of the libraries it
# links and no others. The public headers of a folder are linked into a directory of its own in
# the build tree (include/<name>/<folder>/<header>); that directory is the include path the
# library gives to what links it, so an #include of a folder that is not linked does not compile.
# Headers under a folder's private/ stay out: the folder's own files include them by a path
# relative to themselves.
set(HJ_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# hj_header_dir(NAME FOLDER [HEADER...]): the link directory NAME holding the headers of FOLDER
# (all of its *.h, or the ones named) under their path FOLDER/HEADER; its path in HJ_HEADER_DIR.
function(hj_header_dir name folder)
  set(dir ${HJ_INCLUDE_ROOT}/${name})
  if(ARGN)
    list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/${folder}/ OUTPUT_VARIABLE headers)
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  endif()
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/${folder})
  foreach(header ${headers})
    get_filename_component(file_name ${header} NAME)
    file(CREATE_LINK ${header} ${dir}/${folder}/${file_name} SYMBOLIC)
  endforeach()
  set(HJ_HEADER_DIR ${dir} PARENT_SCOPE)
endfunction()

# hj_folder_library(TARGET FOLDER [EXCLUDE FILE...]): a static library of every .cpp of FOLDER
# but the ones excluded, whose public headers it and the targets that link it see as
# "FOLDER/header.h".
function(hj_folder_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${excluded})
  endforeach()
  add_library(${target} STATIC ${sources})
  hj_header_dir(${target} ${folder})
  target_include_directories(${target} PUBLIC ${HJ_HEADER_DIR})
endfunction()

# hj_folder_headers(TARGET FOLDER): a program's own folder, seen by that program alone.
function(hj_folder_headers target folder)
  hj_header_dir(${target} ${folder})
  target_include_directories(${target} PRIVATE ${HJ_HEADER_DIR})
endfunction()
