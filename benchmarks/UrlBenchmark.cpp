#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "Networking/Url.h"
#include "benchmarks/Benchmarks.h"
#include "benchmarks/Support/Comparison.h"
#include "tests/Support/ReferenceUrl.h"

namespace Ostrel::Networking::Benchmarks {

namespace {

/// URLs of a desktop application: update checks, downloads, web services, searches, a local server,
/// and a few with user info.
std::vector<std::string> const MIX = {
    "https://example.com",
    "http://localhost:8080/",
    "https://example.org/index.html",
    "https://api.example.com/v1/users/184467/avatar",
    "https://api.example.com/v2/search?q=printer+driver&sort=date&order=desc&limit=50",
    "https://updates.example.com/feed/stable/appcast.xml",
    "https://updates.example.com/check?app=editor&version=4.12.0&os=macos&arch=arm64",
    "https://download.example.com/releases/4.12.0/editor-4.12.0-universal.dmg",
    "https://mirror1.example.net:8443/pub/linux/debian/dists/stable/Release",
    "https://cdn.example.net/assets/fonts/inter-v12-latin-regular.woff2",
    "https://images.example.com/photos/2026/11/22/IMG_20261122_184501.jpg?w=1280&h=720&fit=crop",
    "https://login.example.com/oauth2/authorize?client_id=desktop&response_type=code&state=x7Yz9Q",
    "https://login.example.com/session?return=%2Faccount%2Fbilling&lang=en",
    "https://telemetry.example.com/v1/events?sdk=2.0.1&batch=17",
    "https://docs.example.com/manual/4/installation.html#requirements",
    "https://docs.example.com/search?q=keyboard%20shortcuts&version=4#results",
    "https://en.wiki.example.org/wiki/Uniform_Resource_Identifier#Syntax",
    "https://forum.example.com/t/cannot-open-large-files/18273/4",
    "https://shop.example.com/products/keyboards;color=black;layout=de",
    "https://maps.example.com/tiles/14/8802/5374.png?style=dark&scale=2",
    "https://weather.example.com/forecast?lat=52.5200&lon=13.4050&units=metric&days=7",
    "https://news.example.com/2026/11/22/technology/a-rather-long-headline-of-an-article.html",
    "https://video.example.com/watch?v=dQw4w9WgXcQ&t=42s&list=PL590L5WQmH8fJ54F369BLDSqIwcs",
    "https://storage.example.com/bucket/backup.tar.gz?expires=1795348800&signature=Zm9vYmFy",
    "https://git.example.com/group/project/-/merge_requests/128/diffs?view=parallel",
    "https://packages.example.com/repository/releases/org/example/core/1.9.2/core-1.9.2.pom",
    "https://jane:secret@files.example.com/private/notes.txt",
    "https://user:p4ss@intranet.example.com:8443/wiki/page?action=edit&section=3#editor",
    "ftp://ftp.example.org/pub/README",
    "http://proxy.example.com:3128",
};

/// Sets a text and reads all parts. libcurl allocates each of them and does not split the query.
bool parseByCurl(std::string const& text) {
    auto* const url = curl_url();
    auto const isParsed =
        curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    for (auto const part : {CURLUPART_SCHEME, CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_HOST,
                            CURLUPART_PORT, CURLUPART_PATH, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
        char* content = nullptr;
        curl_url_get(url, part, &content, 0);
        benchmark::DoNotOptimize(content);
        curl_free(content);
    }
    curl_url_cleanup(url);
    return isParsed;
}

Contestant parsing(std::string const& name, bool (*parse)(std::string const& text)) {
    auto const parseAll = [parse] {
        for (auto const& text : MIX) {
            if (!parse(text)) {
                throw std::runtime_error("Not parsed: " + text);
            }
        }
    };
    return {name, [parseAll] { return timeOf(1, parseAll); }};
}

}  // namespace

void registerUrlBenchmark() {
    registerComparison(
        "Url",
        {parsing("library", [](std::string const& text) { return Url(text).isValid(); }),
         parsing("regex",
                 [](std::string const& text) { return Testing::referenceUrl(text).isValid(); }),
         parsing("curl", parseByCurl)});
}

}  // namespace Ostrel::Networking::Benchmarks
