// The recipes of docs/cookbook/networks.md.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <Networking/CreateHttpClient.h>
#include <gmock/gmock.h>

#include "examples/Explanation.h"
#include "examples/LocalServer.h"
#include "examples/MirrorAdapter.h"
#include "examples/SelectiveProxyProvider.h"
#include "examples/TryAgainAdapter.h"
#include "tests/Support/RawServer.h"
#include "tests/Support/ScriptedClient.h"
#include "tests/recipes/RunProgram.h"

namespace Recipes {

namespace {

using namespace std::chrono_literals;
using namespace Testing;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::HasSubstr;
using ::testing::Le;
using Code = ErrorCode;

Response answer(Code code, int status, std::string const& retryAfter = "") {
    return {status, "", {{"Retry-After", retryAfter}}, {}, {code, ""}, "", ""};
}

TEST(TryAgainRecipe, RepeatsOnlyWhatMaySucceedLater) {
    struct Row {
        std::string name;
        Response response;
        std::size_t calls;
    };
    for (auto const& [name, response, calls] : std::vector<Row>{
             {"too many", answer(Code::Ok, 429), 15},
             {"busy until a date", answer(Code::Ok, 503, "Sun, 22 Nov 2026 10:00:00 GMT"), 15},
             {"busy for longer than the longest pause", answer(Code::Ok, 503, "1"), 1},
             {"busy for ever", answer(Code::Ok, 503, std::string(30, '9')), 1},
             {"refused", answer(Code::ConnectionFailure, 0), 15},
             {"redirected and refused", answer(Code::ConnectionFailure, 302), 1},
             {"unresolved", answer(Code::HostResolutionFailure, 0), 15},
             {"timed out", answer(Code::OperationTimedOut, 503), 1},
             {"not found", answer(Code::Ok, 404), 1},
             {"broken", answer(Code::Ok, 500), 1},
         }) {
        SCOPED_TRACE(name);
        auto const inner = std::make_shared<ScriptedClient>();
        for (std::size_t i = 0; i < calls; ++i) {
            inner->answer(response);
        }
        auto const start = std::chrono::steady_clock::now();
        (void)TryAgainAdapter(inner, 15, 1ms, 2ms).post({}, "body", {});
        EXPECT_EQ(inner->calls().size(), calls);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "the longest pause is exceeded";
    }
}

TEST(TryAgainRecipe, PausesLongerEachTimeAndAsLongAsAskedUntilCancelled) {
    auto const inner = std::make_shared<ScriptedClient>();
    for (auto const* const asked : {"", "", "1"}) {
        inner->answer(answer(Code::Ok, 503, asked));
    }
    std::vector<int> steps(4);  // Of at most 50 ms, after each call.
    Options options;
    options.isCancelled = [&] { return ++steps[inner->calls().size()] == 23; };
    auto const start = std::chrono::steady_clock::now();
    auto const response = TryAgainAdapter(inner, 4, 100ms, 1h).get({}, options);
    EXPECT_EQ(response.error.code, Code::RequestCancelled);
    EXPECT_THAT(steps, ElementsAre(0, AllOf(Ge(1), Le(2)), AllOf(Ge(2), Le(4)), 23));
    EXPECT_GT(std::chrono::steady_clock::now() - start, 1200ms);
}

TEST(MirrorRecipe, SendsTheThirdAttemptToTheMirrorWithItsOwnUserInfo) {
    auto const inner = std::make_shared<ScriptedClient>(
        std::vector{Code::OperationTimedOut, Code::OperationTimedOut, Code::Ok, Code::Ok});
    Url const mirror(std::string("https://eve@mirror.test:2/ignored"));
    std::string const url = "http://ada:secret@first.test:1/path?a=1";
    (void)addMirror(inner, mirror, 5)->get({url}, {});
    (void)MirrorAdapter(inner, mirror).get({}, {});
    std::vector<std::string> sent;
    for (auto const& call : inner->calls()) {
        sent.push_back(std::to_string(call.options.timeout) + " " + call.request.url.toString());
    }
    EXPECT_THAT(
        sent, ElementsAre("5 " + url, "15 " + url, "50 https://eve@mirror.test:2/path?a=1", "0 "));
}

struct OneProxy final : IProxyProvider {
    ProxyInfo getProxy(std::string const&) const override { return {ProxyType::Http, "proxy", 1}; }
};

TEST(SelectiveProxyRecipe, LeavesOutTheListedHosts) {
    SelectiveProxyProvider const provider(std::make_unique<OneProxy>(), {"local", ".alpha.test"});
    for (auto const* const url :
         {"http://local", "https://u:p@LOCAL:80/a?b=1/2#/c", "http://a.b.alpha.test/?a=/"}) {
        EXPECT_EQ(provider.getProxy(url).type, ProxyType::None) << url;
    }
    for (auto const* const url :
         {"http://alpha.test", "http://a.local", "http://local.test", "http://notalpha.test",
          "http://beta.test/local?.alpha.test", "local", ""}) {
        EXPECT_EQ(provider.getProxy(url).host, "proxy") << url;
    }
}

TEST(NetworkRecipes, DoWhatTheyAreFor) {
    LocalServer const server(
        [](auto const&, auto& response) { response.set_content("news", "text/plain"); });
    EXPECT_EQ(run("networking_off", {server.url(), "--offline"}).output, "nothing new\n");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(run("networking_off", {server.url()}).output, "news\n");
    EXPECT_EQ(run("system_proxy", {server.url()}).output, "news\n");
    EXPECT_EQ(run("fake_client", {}).status, 0);

    std::string greeting;
    {
        RawServer plain([&greeting](Connection& connection) { greeting = connection.readSome(); });
        (void)run("forced_https", {plain.url()});
    }
    EXPECT_EQ(greeting.substr(0, 2), "\x16\x03") << "no TLS handshake";
}

TEST(ExplanationRecipe, SaysWhyACallFailed) {
    std::string const refused = "http://127.0.0.1:1/";
    auto const unknown = "http://" + std::string(64, 'a') + ".test:1/";  // Too long a label.
    RawServer const silent(endless(""));
    RawServer const cut(answering("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut"));
    RawServer const closed(answering("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"));
    RawServer const ok(answering(EMPTY_OK));
    struct Row {
        std::string url, proxy;
        std::vector<Code> codes;
        std::string words;
    };
    for (auto const& [url, proxy, codes, words] : std::vector<Row>{
             {refused, "", {Code::ConnectionFailure}, "cannot be reached"},
             {ok.url(), refused, {Code::ConnectionFailure}, "cannot be reached"},
             {unknown, "", {Code::HostResolutionFailure}, "this name"},
             {ok.url(), unknown, {Code::ProxyResolutionFailure}, "proxy"},
             {cut.url(), "", {Code::InternalError}, "broke off"},
             {"https://host.test/",
              closed.url(),
              {Code::NetworkReceiveError, Code::ConnectionFailure},
              "."},
             {silent.url(), "", {Code::OperationTimedOut}, "too long"},
             {"ftp://127.0.0.1", "", {Code::UnsupportedProtocol}, "address"},
             {"no URL", "", {Code::NotPerformed}, "address"},
             {closed.url(), "", {Code::Ok}, "log in"},
             {"http://host.test/", closed.url(), {Code::Ok}, "log in"},
             {ok.url(), "", {Code::Ok}, ""},
         }) {
        Options options;
        options.timeout = url == silent.url() ? 50'000 : 20'000'000;
        options.proxy = proxy;
        auto const response = createHttpClient(HttpClientType::Cpr)->get({Url(url)}, options);
        EXPECT_THAT(codes, ::testing::Contains(response.error.code))
            << url << response.error.message;
        EXPECT_THAT(explanationOf(response), HasSubstr(words)) << url;
        EXPECT_EQ(explanationOf(response).empty(), words.empty()) << url;
    }
}

}  // namespace

}  // namespace Recipes
