# Writes the page's service worker (OUT) from its template (IN): the list of the page's files
# (FILES, names in PAGE_DIR parted by "|") and a version that changes whenever one of them does.
string(REPLACE "|" ";" FILES "${FILES}")
set(digests "")
set(quoted "'./'")
foreach(name IN LISTS FILES)
  file(SHA256 "${PAGE_DIR}/${name}" digest)
  string(APPEND digests "${name}:${digest};")
  string(APPEND quoted ", './${name}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 TESSELLON_PAGE_VERSION)
set(TESSELLON_PAGE_FILES "${quoted}")
configure_file("${IN}" "${OUT}" @ONLY)
