# The folders of src/ below the program are layers: each is an object library
# whose arrows to the layers it uses are written with USES, and nothing else.
#
#   valio_layer(<name> SOURCES <file>... [USES <layer>...])
#
# In our own ELF builds each layer is also linked on its own, with the layers
# it uses and nothing more, into a shared object that may leave no symbol
# undefined: a call that runs against the arrows is a link error there.
function(valio_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
  add_library(${name} OBJECT ${arg_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
  target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE vantrel_warnings vantrel_lean)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)

  set(closure ${arg_USES})
  foreach(used IN LISTS arg_USES)
    get_property(below GLOBAL PROPERTY valio_layer_uses_${used})
    list(APPEND closure ${below})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY valio_layer_uses_${name} ${closure})

  if(PROJECT_IS_TOP_LEVEL AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF"
     AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(objects $<TARGET_OBJECTS:${name}>)
    foreach(used IN LISTS closure)
      list(APPEND objects $<TARGET_OBJECTS:${used}>)
    endforeach()
    add_library(${name}_arrows SHARED ${objects})
    target_link_libraries(${name}_arrows PRIVATE m)
    target_link_options(${name}_arrows PRIVATE LINKER:--no-undefined)
    set_target_properties(${name}_arrows PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/arrows)
  endif()
endfunction()

# The objects of a layer and of every layer below it, for a library that
# folds them in.
function(valio_layer_objects out name)
  get_property(closure GLOBAL PROPERTY valio_layer_uses_${name})
  set(objects $<TARGET_OBJECTS:${name}>)
  foreach(used IN LISTS closure)
    list(APPEND objects $<TARGET_OBJECTS:${used}>)
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()
