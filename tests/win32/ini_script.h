// A script of INI reads and writes, run against any implementation of the
// profile-file calls and printed in a plain text form, so the Windows
// program ini_peer (the platform's own calls, under Wine) and the native
// tests (our IniDocument) can be compared line for line.
//
// Script lines, fields separated by one TAB; fields may use the escapes
// \t \r \n \\ and \xNN; blank lines and lines starting with '#' are skipped:
//   sections                      list the section names
//   keys    SECTION               list the key names of SECTION
//   read    SECTION KEY DEFAULT   read one value
//   write   SECTION KEY VALUE     write one value
//   dump                          every section, its keys and their values
// Output lines use the same escapes, so the output is plain ASCII.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ini_script {

// What a backend offers: the four profile calls as a settings reader makes
// them (name lists parsed from 16,384-byte blocks, values from a 2,048-byte
// buffer).
class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::vector<std::string> SectionNames() = 0;
  virtual std::vector<std::string> KeyNames(const std::string& section) = 0;
  virtual std::string Read(const std::string& section, const std::string& key,
                           const std::string& def) = 0;
  virtual bool Write(const std::string& section, const std::string& key,
                     const std::string& value) = 0;
};

inline std::string Escape(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char e = s[++i];
    if (e == 't') {
      out += '\t';
    } else if (e == 'r') {
      out += '\r';
    } else if (e == 'n') {
      out += '\n';
    } else if (e == 'x' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
      i += 2;
    } else if (e == 'R') {
      // \RNNN:TEXT is TEXT repeated NNN times, for long names and values.
      const size_t colon = s.find(':', i);
      const size_t count = std::stoul(s.substr(i + 1, colon - i - 1));
      size_t end = s.find('\\', colon + 1);
      if (end == std::string::npos) end = s.size();
      const std::string unit = s.substr(colon + 1, end - colon - 1);
      for (size_t n = 0; n < count; ++n) out += unit;
      i = end - 1;
    } else {
      out += e;
    }
  }
  return out;
}

inline std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  for (;;) {
    const size_t tab = line.find('\t', pos);
    fields.push_back(Unescape(line.substr(pos, tab == std::string::npos ? tab : tab - pos)));
    if (tab == std::string::npos) return fields;
    pos = tab + 1;
  }
}

// Runs the script text against backend; returns the printed results.
inline std::string Run(const std::string& script, Backend& backend) {
  std::string out;
  auto put = [&out](std::initializer_list<std::string_view> parts) {
    for (std::string_view p : parts) out.append(p.data(), p.size());
  };
  auto names = [&](const std::vector<std::string>& list) {
    put({"keys ", std::to_string(list.size()), "\n"});
    for (const std::string& n : list) put({"\t", Escape(n), "\n"});
  };
  auto read = [&](const std::string& s, const std::string& k, const std::string& def) {
    put({"read [", Escape(s), "] ", Escape(k), " = ", Escape(backend.Read(s, k, def)), "\n"});
  };
  size_t pos = 0;
  while (pos < script.size()) {
    size_t nl = script.find('\n', pos);
    if (nl == std::string::npos) nl = script.size();
    std::string line = script.substr(pos, nl - pos);
    pos = nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = SplitTabs(line);
    const std::string& op = f[0];
    if (op == "sections") {
      out += "sections ";
      const std::vector<std::string> list = backend.SectionNames();
      put({std::to_string(list.size()), "\n"});
      for (const std::string& n : list) put({"\t", Escape(n), "\n"});
    } else if (op == "keys" && f.size() == 2) {
      put({"[", Escape(f[1]), "] "});
      names(backend.KeyNames(f[1]));
    } else if (op == "read" && f.size() == 4) {
      read(f[1], f[2], f[3]);
    } else if (op == "write" && f.size() == 4) {
      put({"write [", Escape(f[1]), "] ", Escape(f[2]), " : ",
           backend.Write(f[1], f[2], f[3]) ? "ok" : "failed", "\n"});
    } else if (op == "dump") {
      const std::vector<std::string> sections = backend.SectionNames();
      put({"sections ", std::to_string(sections.size()), "\n"});
      for (const std::string& n : sections) put({"\t", Escape(n), "\n"});
      for (const std::string& s : sections) {
        const std::vector<std::string> keys = backend.KeyNames(s);
        put({"[", Escape(s), "] "});
        names(keys);
        for (const std::string& k : keys) read(s, k, "<none>");
      }
    } else {
      put({"bad script line: ", Escape(line), "\n"});
    }
  }
  return out;
}

// Splits a returned name block the way a settings reader does: names up to
// the first empty one, never past the block.
inline std::vector<std::string> SplitNameBlock(const char* block, size_t size) {
  std::vector<std::string> names;
  size_t pos = 0;
  while (pos < size && block[pos] != '\0') {
    size_t end = pos;
    while (end < size && block[end] != '\0') ++end;
    names.emplace_back(block + pos, end - pos);
    pos = end + 1;
  }
  return names;
}

}  // namespace ini_script
