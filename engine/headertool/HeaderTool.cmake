# velmor_reflect(<Target> <ModuleName> [DIRS <dir>...])
#   Runs the header tool over the target's headers (public/ and private/ by default, or DIRS,
#   relative to the current source dir). Headers that declare UCLASS, USTRUCT, UENUM or
#   DECLARE_DYNAMIC_* get a <Header>.generated.h; the module gets one <ModuleName>.gen.cpp with
#   the registrations in the package /Script/<ModuleName>. The generated directory is added to
#   the target's public include path and the .gen.cpp to its sources. The tool runs at build time
#   whenever a header or the tool changes; a declaration it cannot read fails the build with
#   file:line: error: message.
#   The interpreter is found once, here, and cached, so a directory that calls velmor_reflect
#   needs no find_package(Python3) of its own.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(VELMOR_HEADERTOOL_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "Velmor header tool")
# Cached so that velmor_reflect works in every directory, not only where find_package ran.
set(VELMOR_HEADERTOOL_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "Python for the Velmor header tool")

function(velmor_reflect target module)
  # velmor_test makes no target when tests are off or there are no test sources yet.
  if(NOT TARGET ${target})
    return()
  endif()
  if(NOT VELMOR_HEADERTOOL_PYTHON)
    message(FATAL_ERROR "velmor_reflect(${target}): no Python interpreter for the header tool")
  endif()
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS public private)
  endif()
  set(headers "")
  set(roots "")
  foreach(dir ${ARG_DIRS})
    set(abs ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(EXISTS ${abs})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${abs}/*.h)
      list(APPEND headers ${found})
      list(APPEND roots --root ${abs})
    endif()
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${target})
  file(MAKE_DIRECTORY ${out})
  set(generated_headers "")
  set(reflected "")
  foreach(h ${headers})
    file(STRINGS ${h} hits REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|DECLARE_DYNAMIC_[A-Z_a-z]*)[ \t]*\\(")
    if(hits)
      get_filename_component(base ${h} NAME_WE)
      list(APPEND generated_headers ${out}/${base}.generated.h)
      list(APPEND reflected ${h})
    endif()
  endforeach()
  file(GLOB_RECURSE tool_sources CONFIGURE_DEPENDS ${VELMOR_HEADERTOOL_DIR}/velmor_headertool/*.py)
  set(gen_cpp ${out}/${module}.gen.cpp)
  set(stamp ${out}/${module}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${gen_cpp} ${generated_headers}
    COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=${VELMOR_HEADERTOOL_DIR}
            ${VELMOR_HEADERTOOL_PYTHON} -m velmor_headertool --module ${module} --out ${out} --stamp ${stamp} ${roots} ${headers}
    DEPENDS ${headers} ${tool_sources}
    COMMENT "Header tool: ${module}"
    VERBATIM)
  target_sources(${target} PRIVATE ${gen_cpp} ${stamp})
  set_source_files_properties(${gen_cpp} PROPERTIES GENERATED TRUE)
  target_include_directories(${target} PUBLIC ${out})
  # The .gen.cpp includes each header by its path below its root.
  foreach(dir ${ARG_DIRS})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    endif()
  endforeach()
endfunction()
