# The installed package on Windows: installs the cross build, builds examples/consumer against it
# with the same toolchain, puts the installed DLLs beside consumer.exe (where Windows looks for
# them, as a host ships them) and runs it under the emulator.
#   cmake -DSCRIVIX_BUILD_DIR=... -DSCRIVIX_SOURCE_DIR=... -DWORK_DIR=... -DTOOLCHAIN=...
#         -DEMULATOR=... [-DRUNTIME_DLLS=a.dll,b.dll] [-DCONFIG=...] -P RunConsumer.cmake
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK_DIR})
set(config_args)
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
run(${CMAKE_COMMAND} --install ${SCRIVIX_BUILD_DIR} --prefix ${prefix} ${config_args})

# RUNTIME_DLLS: the MinGW runtime DLLs that the build ships, comma-separated (none when the runtime
# is linked statically).
string(REPLACE "," ";" RUNTIME_DLLS "${RUNTIME_DLLS}")
set(dlls)
foreach(dll Korvat.dll Dravimo.dll Scrivix.dll ${RUNTIME_DLLS})
  if(NOT EXISTS ${prefix}/bin/${dll})
    message(FATAL_ERROR "the installed package lacks bin/${dll}")
  endif()
  list(APPEND dlls ${prefix}/bin/${dll})
endforeach()

# The toolchain searches packages in the target's root only; Scrivix_DIR names the package itself.
# Without shipped runtime DLLs the host links its own runtime statically as well.
set(host_args)
if(NOT RUNTIME_DLLS)
  set(host_args -DCMAKE_EXE_LINKER_FLAGS=-static)
endif()
run(${CMAKE_COMMAND} -S ${SCRIVIX_SOURCE_DIR}/examples/consumer -B ${WORK_DIR}/build
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DScrivix_DIR=${prefix}/lib/cmake/Scrivix -DCMAKE_BUILD_TYPE=Release
    ${host_args})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
file(COPY ${dlls} DESTINATION ${WORK_DIR}/build)

# A path with a drive letter and backslashes, as a Windows host passes it; Z: is Wine's view of /.
string(REPLACE "/" "\\" output "Z:${WORK_DIR}/out/cap.ptf")
run(${EMULATOR} ${WORK_DIR}/build/consumer.exe ${output})

# Each entry of the file ends in "\n" and is followed by one more; no "\r" is added on Windows.
file(READ ${WORK_DIR}/out/cap.ptf text)
string(FIND "${text}" "\nPART 'CAP_0603'\n\n" at)
if(at EQUAL -1 OR NOT text MATCHES "^FILE_TYPE = MULTI_PHYS_TABLE;\n\n" OR NOT text MATCHES "\nEND\\.\n\n$"
   OR text MATCHES "\r")
  message(FATAL_ERROR "unexpected part table file:\n${text}")
endif()
