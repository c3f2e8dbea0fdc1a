# Writes the help project (OUT) that qhelpgenerator compiles into the help
# collection: the contents follow index.html (each <h2 id="..."> starts a
# section, each link to a topic page below it is an entry), the index holds
# each page's title and the keywords of its <meta name="keywords"> (separated
# by ";"), and the files are every page named in PAGES.
# Run with: cmake -DFOLDER=<pages> -DOUT=<file.qhp> -DPAGES=a.html,b.html -P qhp.cmake

string(REPLACE "," ";" PAGES "${PAGES}")

function(page_title file out)
  file(READ ${FOLDER}/${file} text)
  string(REGEX MATCH "<title>([^<]*)</title>" _ "${text}")
  string(REGEX REPLACE " - Corvana Help$" "" title "${CMAKE_MATCH_1}")
  set(${out} "${title}" PARENT_SCOPE)
endfunction()

function(xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Titles in the pages are already HTML text; the project wants plain text escaped once.
function(html_title file out)
  page_title(${file} title)
  string(REPLACE "&amp;" "&" title "${title}")
  xml_escape("${title}" title)
  set(${out} "${title}" PARENT_SCOPE)
endfunction()

set(toc "")
html_title(index.html root)
set(toc "    <section title=\"${root}\" ref=\"index.html\">\n")
set(open_section FALSE)
file(STRINGS ${FOLDER}/index.html lines)
foreach(line IN LISTS lines)
  if(line MATCHES "<h2 id=\"([^\"]+)\">([^<]+)</h2>")
    if(open_section)
      string(APPEND toc "      </section>\n")
    endif()
    string(REPLACE "&amp;" "&" heading "${CMAKE_MATCH_2}")
    xml_escape("${heading}" heading)
    string(APPEND toc "      <section title=\"${heading}\" ref=\"index.html#${CMAKE_MATCH_1}\">\n")
    set(open_section TRUE)
  elseif(line MATCHES "href=\"(topic-[0-9]+\\.html)\"")
    set(page ${CMAKE_MATCH_1})
    html_title(${page} title)
    string(APPEND toc "        <section title=\"${title}\" ref=\"${page}\"/>\n")
  endif()
endforeach()
if(open_section)
  string(APPEND toc "      </section>\n")
endif()
string(APPEND toc "    </section>\n")

set(keywords "")
set(files "")
foreach(page IN LISTS PAGES)
  string(APPEND files "      <file>${page}</file>\n")
  if(NOT page MATCHES "\\.html$")
    continue()
  endif()
  html_title(${page} title)
  string(APPEND keywords "      <keyword name=\"${title}\" ref=\"${page}\"/>\n")
  file(READ ${FOLDER}/${page} text)
  if(text MATCHES "<meta name=\"keywords\" content=\"([^\"]*)\"")
    set(words "${CMAKE_MATCH_1}")
    foreach(word IN LISTS words)
      string(STRIP "${word}" word)
      if(word)
        xml_escape("${word}" word)
        string(APPEND keywords "      <keyword name=\"${word}\" ref=\"${page}\"/>\n")
      endif()
    endforeach()
  endif()
endforeach()

file(WRITE ${OUT} "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<QtHelpProject version=\"1.0\">
  <namespace>corvana.console</namespace>
  <virtualFolder>doc</virtualFolder>
  <filterSection>
    <toc>
${toc}    </toc>
    <keywords>
${keywords}    </keywords>
    <files>
${files}    </files>
  </filterSection>
</QtHelpProject>
")
