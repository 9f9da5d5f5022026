# Stages the data next to the executables: every file of data/ except the language folders
# (lang/) and the page layouts (sheets/), and one overlay file per language folder.
#
# A language's overlay file is its fragments lang/<lang>/*.ovl joined in name order,
# followed by the page layouts sheets/*.ovl (name order), closed with the end-of-overlay
# key line. The page layouts are the same for every language: each text the user sees is
# written there as a placeholder @{Name}, replaced here by the language's text of that name.
# A language's texts are the lines "Name<TAB>text" of lang/<lang>/texts/*.txt; empty lines
# and lines that begin with "#" are comments. A placeholder without a text, a name given
# twice in one language, a malformed line, or a text holding a character that would change
# the cell around it ({, } or |) stops the staging with a message naming the file and the
# name.
#   cmake -DSOURCE=<data folder> -DDEST=<build folder> [-DLANGUAGES=en;de] -P StageData.cmake
# LANGUAGES stages only the named language folders (every folder when it is empty), so a
# build can go on while a translation is half done.
cmake_policy(SET CMP0057 NEW)
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(f ${files})
  if(NOT f MATCHES "^(lang|sheets)/")
    configure_file(${SOURCE}/${f} ${DEST}/${f} COPYONLY)
  endif()
endforeach()

# Language folder -> overlay file name.
set(overlay_en RB8826E.OVL)
set(overlay_de RB8826G.OVL)

# Stand-ins for the characters that CMake's lists would take apart while the text files are
# split into lines; none of them occurs in a text file.
string(ASCII 1 sub_backslash)
string(ASCII 2 sub_semicolon)
string(ASCII 3 sub_open)
string(ASCII 4 sub_close)

# The page layouts, read once for every language.
file(GLOB sheet_files ${SOURCE}/sheets/*.ovl)
list(SORT sheet_files)
set(sheet_count 0)
foreach(sheet ${sheet_files})
  math(EXPR sheet_count "${sheet_count} + 1")
  file(READ ${sheet} text)
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  set(sheet_text_${sheet_count} "${text}")
  string(REGEX MATCHALL "@{[^}\n]*}" found "${text}")
  list(REMOVE_DUPLICATES found)
  set(sheet_names_${sheet_count} "")
  foreach(placeholder ${found})
    string(REGEX REPLACE "^@{(.*)}$" "\\1" name "${placeholder}")
    if(NOT name MATCHES "^[A-Za-z0-9_]+$")
      message(FATAL_ERROR "${sheet}: '${placeholder}' is not a placeholder: a name is made of "
                          "letters, digits and '_'.")
    endif()
    list(APPEND sheet_names_${sheet_count} ${name})
  endforeach()
endforeach()

file(GLOB languages RELATIVE ${SOURCE}/lang ${SOURCE}/lang/*)
foreach(lang ${languages})
  if(NOT IS_DIRECTORY ${SOURCE}/lang/${lang})
    continue()
  endif()
  if(LANGUAGES AND NOT lang IN_LIST LANGUAGES)
    continue()
  endif()
  if(NOT DEFINED overlay_${lang})
    message(FATAL_ERROR "${SOURCE}/lang/${lang}: no overlay file name is set for this language "
                        "(overlay_${lang} in StageData.cmake).")
  endif()

  # The language's texts: text_<lang>_<name>, and where each name was given.
  file(GLOB text_files ${SOURCE}/lang/${lang}/texts/*.txt)
  list(SORT text_files)
  foreach(text_file ${text_files})
    file(READ ${text_file} content)
    string(REPLACE "\r" "" content "${content}")
    string(REPLACE "\\" "${sub_backslash}" content "${content}")
    string(REPLACE ";" "${sub_semicolon}" content "${content}")
    string(REPLACE "[" "${sub_open}" content "${content}")
    string(REPLACE "]" "${sub_close}" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(line_number 0)
    foreach(line IN LISTS lines)
      math(EXPR line_number "${line_number} + 1")
      if(line MATCHES "^[ \t]*$" OR line MATCHES "^#")
        continue()
      endif()
      set(where "${text_file}:${line_number}")
      string(FIND "${line}" "\t" tab)
      if(tab LESS 1)
        message(FATAL_ERROR "${where}: a text line is a name, a tab and the text.")
      endif()
      string(SUBSTRING "${line}" 0 ${tab} name)
      math(EXPR from "${tab} + 1")
      string(SUBSTRING "${line}" ${from} -1 value)
      if(NOT name MATCHES "^[A-Za-z0-9_]+$")
        message(FATAL_ERROR "${where}: '${name}' is not a text name: a name is made of letters, "
                            "digits and '_'.")
      endif()
      if(DEFINED text_${lang}_${name})
        message(FATAL_ERROR "${where}: the text ${name} is given twice in language ${lang} "
                            "(first at ${text_where_${lang}_${name}}).")
      endif()
      string(REPLACE "${sub_backslash}" "\\" value "${value}")
      string(REPLACE "${sub_semicolon}" ";" value "${value}")
      string(REPLACE "${sub_open}" "[" value "${value}")
      string(REPLACE "${sub_close}" "]" value "${value}")
      if(value STREQUAL "")
        message(FATAL_ERROR "${where}: the text ${name} is empty.")
      endif()
      if(value MATCHES "[{}|]")
        message(FATAL_ERROR "${where}: the text ${name} holds '{', '}' or '|', which would change "
                            "the cell it is placed in.")
      endif()
      set(text_${lang}_${name} "${value}")
      set(text_where_${lang}_${name} "${where}")
    endforeach()
  endforeach()

  file(GLOB fragments ${SOURCE}/lang/${lang}/*.ovl)
  list(SORT fragments)
  set(joined "")
  foreach(fragment ${fragments})
    file(READ ${fragment} text)
    string(APPEND joined "${text}")
    if(NOT text MATCHES "\n$")
      string(APPEND joined "\n")
    endif()
  endforeach()

  set(index 0)
  foreach(sheet ${sheet_files})
    math(EXPR index "${index} + 1")
    set(text "${sheet_text_${index}}")
    foreach(name ${sheet_names_${index}})
      if(NOT DEFINED text_${lang}_${name})
        message(FATAL_ERROR "${sheet}: the placeholder @{${name}} has no text in language ${lang} "
                            "(${SOURCE}/lang/${lang}/texts/*.txt).")
      endif()
      string(REPLACE "@{${name}}" "${text_${lang}_${name}}" text "${text}")
    endforeach()
    string(FIND "${text}" "@{" left)
    if(left GREATER -1)
      message(FATAL_ERROR "${sheet}: a placeholder '@{' is not closed by '}' on its line.")
    endif()
    string(APPEND joined "${text}")
  endforeach()

  string(APPEND joined "#End_Of_Ovl\n")
  file(WRITE ${DEST}/${overlay_${lang}}.tmp "${joined}")
  file(COPY_FILE ${DEST}/${overlay_${lang}}.tmp ${DEST}/${overlay_${lang}} ONLY_IF_DIFFERENT)
  file(REMOVE ${DEST}/${overlay_${lang}}.tmp)
endforeach()
