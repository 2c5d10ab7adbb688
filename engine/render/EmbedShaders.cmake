# Writes OUT, a C++ file holding every shader of SHADER_DIR as a string, so the binary
# never depends on the source tree at run time.
file(GLOB files RELATIVE ${SHADER_DIR} ${SHADER_DIR}/*.vert ${SHADER_DIR}/*.frag)
list(SORT files)
set(body "#include <utility>\nnamespace wh {\nextern const std::pair<const char*, const char*> kShaderSources[];\nextern const int kShaderSourceCount;\nconst std::pair<const char*, const char*> kShaderSources[] = {\n")
foreach(f ${files})
  file(READ ${SHADER_DIR}/${f} text)
  string(APPEND body "  {\"${f}\", R\"WHGLSL(${text})WHGLSL\"},\n")
endforeach()
list(LENGTH files n)
string(APPEND body "};\nconst int kShaderSourceCount = ${n};\n}  // namespace wh\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
