// tessellon-include-check: reads the includes of the given folders and fails when folders
// include each other in a circle, naming the file and line of every include on such a circle.
//
//   tessellon-include-check --base SOURCE_DIR engine game tools app
//                           --base BUILD_DIR/generated game/entities   (one line)
//
// Every directory holding a source file is a folder of its own, named by its path under its
// base ("engine/scene", "game/entities"); trees under different bases with the same name are
// one folder. An include names a folder by the directory of its path, or, when it is found next
// to the including file, by that file's directory. Includes of a folder's own files and of
// anything outside the given trees (system and library headers) are not edges.
//
// Exit status: 0 without a cycle, 1 with one (the report is on stdout), 2 when a tree cannot be
// read.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    fs::path file;  // as found: base / path under the base
    int line = 0;
    std::string text;  // what the directive names, with its quotes or brackets
    std::string from;  // folder of the including file
    std::string to;    // folder named by the include
};

struct Tree {
    fs::path base;
    std::string folder;
};

class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsSource(const fs::path& path) {
    static const std::set<std::string> kExtensions = {".h", ".hpp", ".hh", ".inl",
                                                      ".cpp", ".cc", ".cxx"};
    return kExtensions.contains(path.extension().string());
}

std::string FolderName(const fs::path& relativeDirectory) {
    std::string name = relativeDirectory.lexically_normal().generic_string();
    while (!name.empty() && name.back() == '/') {
        name.pop_back();
    }
    return name == "." ? "" : name;
}

// The include directives of one file: the named path, its delimiters and its line. Text in
// comments and string literals is not read as a directive.
class DirectiveReader {
public:
    struct Directive {
        int line;
        std::string path;
        bool quoted;
    };

    std::vector<Directive> Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw ReadError("cannot read " + file.string());
        }
        std::vector<Directive> directives;
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::string code = StripComments(line);
            if (std::optional<Directive> d = Parse(code, number)) {
                directives.push_back(*d);
            }
        }
        return directives;
    }

private:
    // What of `line` is code, given whether a block comment is open from the lines before.
    std::string StripComments(const std::string& line) {
        std::string code;
        for (size_t i = 0; i < line.size(); ++i) {
            if (_inBlockComment) {
                if (line.compare(i, 2, "*/") == 0) {
                    _inBlockComment = false;
                    ++i;
                }
                continue;
            }
            if (line.compare(i, 2, "//") == 0) {
                break;
            }
            if (line.compare(i, 2, "/*") == 0) {
                _inBlockComment = true;
                code += ' ';
                ++i;
                continue;
            }
            const char c = line[i];
            code += c;
            if (c == '"' || c == '\'') {
                // A literal runs to its closing quote; what it holds is not a comment.
                for (++i; i < line.size(); ++i) {
                    code += line[i];
                    if (line[i] == '\\' && i + 1 < line.size()) {
                        code += line[++i];
                    } else if (line[i] == c) {
                        break;
                    }
                }
            }
        }
        return code;
    }

    static std::optional<Directive> Parse(const std::string& code, int number) {
        size_t i = code.find_first_not_of(" \t");
        if (i == std::string::npos || code[i] != '#') {
            return std::nullopt;
        }
        i = code.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || code.compare(i, 7, "include") != 0) {
            return std::nullopt;
        }
        i = code.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (code[i] != '"' && code[i] != '<')) {
            return std::nullopt;
        }
        const bool quoted = code[i] == '"';
        const size_t end = code.find(quoted ? '"' : '>', i + 1);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        return Directive{number, code.substr(i + 1, end - i - 1), quoted};
    }

    bool _inBlockComment = false;
};

class IncludeGraph {
public:
    void Read(const std::vector<Tree>& trees) {
        std::vector<std::pair<fs::path, fs::path>> files;  // base, path under the base
        for (const Tree& tree : trees) {
            const fs::path root = tree.base / tree.folder;
            std::error_code ec;
            if (!fs::is_directory(root, ec)) {
                throw ReadError("no folder " + root.string());
            }
            for (auto it = fs::recursive_directory_iterator(root, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file() && IsSource(it->path())) {
                    files.emplace_back(tree.base, it->path().lexically_relative(tree.base));
                }
            }
            if (ec) {
                throw ReadError("cannot read " + root.string() + ": " + ec.message());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& [base, relative] : files) {
            _folders.insert(FolderName(relative.parent_path()));
        }
        for (const auto& [base, relative] : files) {
            ReadFile(base, relative);
        }
    }

    size_t folderCount() const { return _folders.size(); }
    size_t includeCount() const { return _includes.size(); }

    // The folders of each circle (a strongly connected part of more than one folder), sorted.
    std::vector<std::vector<std::string>> Cycles() const {
        std::map<std::string, std::set<std::string>> edges = Edges();
        std::map<std::string, int> index;
        std::map<std::string, int> low;
        std::set<std::string> onStack;
        std::vector<std::string> stack;
        std::vector<std::vector<std::string>> cycles;
        int next = 0;
        std::function<void(const std::string&)> visit = [&](const std::string& folder) {
            index[folder] = low[folder] = next++;
            stack.push_back(folder);
            onStack.insert(folder);
            for (const std::string& to : edges[folder]) {
                if (!index.contains(to)) {
                    visit(to);
                    low[folder] = std::min(low[folder], low[to]);
                } else if (onStack.contains(to)) {
                    low[folder] = std::min(low[folder], index[to]);
                }
            }
            if (low[folder] == index[folder]) {
                std::vector<std::string> part;
                std::string member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack.erase(member);
                    part.push_back(member);
                } while (member != folder);
                if (part.size() > 1) {
                    std::sort(part.begin(), part.end());
                    cycles.push_back(part);
                }
            }
        };
        for (const std::string& folder : _folders) {
            if (!index.contains(folder)) {
                visit(folder);
            }
        }
        std::sort(cycles.begin(), cycles.end());
        return cycles;
    }

    // The folders that `from` includes, straight.
    std::set<std::string> Includes(const std::string& from) const {
        std::set<std::string> to;
        for (const Include& include : _includes) {
            if (include.from == from) {
                to.insert(include.to);
            }
        }
        return to;
    }

    // A shortest chain of includes from `from` to `to` through the folders of `part`, as the
    // folders along it (both ends included).
    std::vector<std::string> ShortestChain(const std::string& from, const std::string& to,
                                           const std::set<std::string>& part) const {
        std::map<std::string, std::string> cameFrom{{from, from}};
        std::queue<std::string> queue;
        queue.push(from);
        while (!queue.empty() && !cameFrom.contains(to)) {
            const std::string folder = queue.front();
            queue.pop();
            for (const std::string& next : Includes(folder)) {
                if (part.contains(next) && !cameFrom.contains(next)) {
                    cameFrom[next] = folder;
                    queue.push(next);
                }
            }
        }
        std::vector<std::string> chain{to};
        while (chain.back() != from) {
            chain.push_back(cameFrom.at(chain.back()));
        }
        std::reverse(chain.begin(), chain.end());
        return chain;
    }

    // The includes by which `from` includes `to`, in file and line order.
    std::vector<Include> IncludesBetween(const std::string& from, const std::string& to) const {
        std::vector<Include> between;
        for (const Include& include : _includes) {
            if (include.from == from && include.to == to) {
                between.push_back(include);
            }
        }
        std::sort(between.begin(), between.end(), [](const Include& a, const Include& b) {
            return std::tie(a.file, a.line) < std::tie(b.file, b.line);
        });
        return between;
    }

private:
    void ReadFile(const fs::path& base, const fs::path& relative) {
        const fs::path file = (base / relative).lexically_normal();
        const std::string from = FolderName(relative.parent_path());
        DirectiveReader reader;
        for (const DirectiveReader::Directive& d : reader.Read(file)) {
            std::optional<std::string> to;
            if (d.quoted) {
                // Found beside the including file: that file's own folder decides.
                std::error_code ec;
                const fs::path beside = (file.parent_path() / d.path).lexically_normal();
                if (fs::is_regular_file(beside, ec)) {
                    const fs::path under = beside.lexically_relative(base);
                    if (under.empty() || *under.begin() == "..") {
                        continue;  // outside the trees read
                    }
                    to = FolderName(under.parent_path());
                }
            }
            if (!to) {
                to = FolderName(fs::path(d.path).parent_path());
            }
            if (*to == from || !_folders.contains(*to)) {
                continue;
            }
            const std::string text = d.quoted ? "\"" + d.path + "\"" : "<" + d.path + ">";
            _includes.push_back({file, d.line, text, from, *to});
        }
    }

    std::map<std::string, std::set<std::string>> Edges() const {
        std::map<std::string, std::set<std::string>> edges;
        for (const Include& include : _includes) {
            edges[include.from].insert(include.to);
        }
        return edges;
    }

    std::set<std::string> _folders;
    std::vector<Include> _includes;  // between two different folders of the trees
};

std::string Joined(const std::vector<std::string>& folders, const char* separator) {
    std::string text;
    for (const std::string& folder : folders) {
        text += (text.empty() ? "" : separator) + folder;
    }
    return text;
}

int Usage() {
    std::cerr << "usage: tessellon-include-check --base DIR FOLDER... [--base DIR FOLDER...]\n"
                 "  reads the includes of each FOLDER under its DIR and fails when folders\n"
                 "  include each other in a circle\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Tree> trees;
    std::optional<fs::path> base;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--base") {
            if (i + 1 >= argc) {
                return Usage();
            }
            base = argv[++i];
        } else if (!base || arg.starts_with("-")) {
            return Usage();
        } else {
            trees.push_back({*base, arg});
        }
    }
    if (trees.empty()) {
        return Usage();
    }

    IncludeGraph graph;
    try {
        graph.Read(trees);
    } catch (const ReadError& error) {
        std::cerr << "tessellon-include-check: " << error.what() << "\n";
        return 2;
    }

    const std::vector<std::vector<std::string>> cycles = graph.Cycles();
    if (cycles.empty()) {
        std::cout << "no include closes a circle between the " << graph.folderCount()
                  << " folders (" << graph.includeCount() << " includes between folders)\n";
        return 0;
    }
    // Each circle is shown through its shortest loops, until every include between two of its
    // folders (each of them lies on a loop) has been named once.
    for (const std::vector<std::string>& folders : cycles) {
        std::cout << "folders that include each other in a circle: " << Joined(folders, ", ")
                  << "\n";
        const std::set<std::string> part(folders.begin(), folders.end());
        std::set<std::pair<std::string, std::string>> named;
        for (const std::string& from : folders) {
            for (const std::string& to : graph.Includes(from)) {
                if (!part.contains(to) || named.contains({from, to})) {
                    continue;
                }
                std::vector<std::string> loop = graph.ShortestChain(to, from, part);
                loop.insert(loop.begin(), from);
                std::cout << "  " << Joined(loop, " -> ") << "\n";
                for (size_t i = 0; i + 1 < loop.size(); ++i) {
                    const std::pair<std::string, std::string> step{loop[i], loop[i + 1]};
                    std::cout << "    " << step.first << " -> " << step.second << ":";
                    if (!named.insert(step).second) {
                        std::cout << " (named above)\n";
                        continue;
                    }
                    std::cout << "\n";
                    for (const Include& include : graph.IncludesBetween(step.first, step.second)) {
                        std::cout << "      " << include.file.string() << ":" << include.line
                                  << ": #include " << include.text << "\n";
                    }
                }
            }
        }
    }
    return 1;
}
