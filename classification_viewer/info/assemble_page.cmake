# Puts one information page together at build time:
#   cmake -DPAGE=<page>.html -DPARTS_DIR=<folder> -DOUTPUT=<file> -P assemble_page.cmake
#
# A page source starts with its settings, one a line as "<!-- NAME: value -->"
# (TITLE at least), followed by the page's own body. A line "@PART@" stands for
# the file parts/part.html, the same text on every page that names it; parts
# may use the settings as "@NAME@". Every page is wrapped in parts/head.html and
# parts/foot.html. The pages are served from the program's resources, so a page
# must come out whole: a marker without its part or setting stops the build.

cmake_minimum_required(VERSION 3.25)

foreach(required PAGE PARTS_DIR OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "assemble_page.cmake needs -D${required}=...")
  endif()
endforeach()

file(READ "${PAGE}" body)

# The settings at the top; their names are kept apart from CMake's own variables.
set(names "")
while(body MATCHES "^<!-- ([A-Z_]+): ([^\n]*) -->\n")
  set(setting_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  list(APPEND names ${CMAKE_MATCH_1})
  string(LENGTH "${CMAKE_MATCH_0}" consumed)
  string(SUBSTRING "${body}" ${consumed} -1 body)
endwhile()
if(NOT DEFINED setting_TITLE)
  message(FATAL_ERROR "${PAGE}: no <!-- TITLE: ... --> line at the top")
endif()

function(read_part name out)
  string(TOLOWER "${name}" file)
  # A part that is not there stops the build here, naming the file.
  file(READ "${PARTS_DIR}/${file}.html" text)
  # The marker's own line end stays; the part's last one would make an empty line.
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

read_part(HEAD head)
read_part(FOOT foot)
set(page "${head}\n${body}${foot}\n")

# Parts first (they hold settings), then the settings. A marker alone on its
# line is a part; one within a line is a setting.
set(rounds 0)
while(page MATCHES "\n@([A-Z_]+)@\n")
  set(name "${CMAKE_MATCH_1}")
  math(EXPR rounds "${rounds} + 1")
  if(rounds GREATER 100)
    message(FATAL_ERROR "${PAGE}: @${name}@ keeps coming back; does a part name itself?")
  endif()
  read_part(${name} text)
  string(REPLACE "\n@${name}@\n" "\n${text}\n" page "${page}")
endwhile()

string(REGEX MATCHALL "@[A-Z_]+@" markers "${page}")
list(REMOVE_DUPLICATES markers)
foreach(marker IN LISTS markers)
  string(REGEX REPLACE "@" "" name "${marker}")
  if(NOT name IN_LIST names)
    message(FATAL_ERROR "${PAGE}: ${marker} is no setting of this page")
  endif()
  string(REPLACE "${marker}" "${setting_${name}}" page "${page}")
endforeach()

file(WRITE "${OUTPUT}" "${page}")
