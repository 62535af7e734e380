# What the Windows build puts beside its programs, and how CTest runs them.
# Every program lands in bin/ with the DLLs it loads: the compiler's runtime,
# zlib, and the libraries the platform opens itself by these names.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_file OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_file}")
    message(FATAL_ERROR "the compiler has no ${dll}")
  endif()
  list(APPEND runtime_dlls ${dll_file})
endforeach()
# Looked up afresh at each configure: a library built again lands in another folder.
foreach(dll zlib1.dll libcurl-4.dll libcrypto-3-x64.dll liblzma-5.dll)
  set(dll_file)
  foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
    foreach(folder bin lib)
      if(NOT dll_file AND EXISTS ${root}/${folder}/${dll})
        set(dll_file ${root}/${folder}/${dll})
      endif()
    endforeach()
  endforeach()
  if(NOT dll_file)
    message(FATAL_ERROR "no ${dll} in ${CMAKE_FIND_ROOT_PATH}")
  endif()
  list(APPEND runtime_dlls ${dll_file})
endforeach()
file(COPY ${runtime_dlls} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
# Their names, one a line, for the package to take beside the launcher.
list(TRANSFORM runtime_dlls REPLACE "^.*/" "" OUTPUT_VARIABLE runtime_dll_names)
list(JOIN runtime_dll_names "\n" runtime_dll_lines)
file(WRITE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/runtime-dlls.txt "${runtime_dll_lines}\n")

# Tests run under Wine, in a Wine prefix inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${CMAKE_BINARY_DIR}/wine)
