#include "commands/programs/dde_request.h"
#include "player/hookbridge/shared_block_layout.h"

#include <gtest/gtest.h>
#include <vector>

namespace vt {
namespace {

const DdeNames kNames{"IExplore", "WWW_OpenURL"};

struct AcceptedCase {
    const char* argument;
    const char* target;
    const char* parameters;
    std::optional<std::int32_t> window;
};

TEST(ParseDdeRequest, AcceptedRequests) {
    const AcceptedCase cases[] = {
        // Unquoted: the whole (trimmed) request is the target, the parameters a single space.
        {"dde:IExplore:WWW_OpenURL:http://example.org/", "http://example.org/", " ", std::nullopt},
        {"DDE:IExplore:WWW_OpenURL:  page.htm \t", "page.htm", " ", std::nullopt},
        {"dde:IExplore:WWW_OpenURL:", "", " ", std::nullopt},
        // Quoted: the target up to the closing quote, the parameters after it.
        {"dde:IExplore:WWW_OpenURL:\"a b.htm\",,-1", "a b.htm", ",,-1", -1},
        {"dde:IExplore:WWW_OpenURL:\"a.htm\",,3,0", "a.htm", ",,3,0", 3},
        {"dde:IExplore:WWW_OpenURL:\"a.htm\" x", "a.htm", " x", std::nullopt},
        // The window number comes only right after the first comma's second comma.
        {"dde:IExplore:WWW_OpenURL:\"a.htm\",x,,4", "a.htm", ",x,,4", std::nullopt},
        {"dde:IExplore:WWW_OpenURL:\"a.htm\",,new", "a.htm", ",,new", std::nullopt},
        {"dde:IExplore:WWW_OpenURL:\"a.htm\",, 7 ,x", "a.htm", ",, 7 ,x", 7},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.argument);
        const std::optional<DdeRequest> request = ParseDdeRequest(c.argument, kNames);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->target, c.target);
        EXPECT_EQ(request->parameters, c.parameters);
        EXPECT_EQ(request->windowNumber, c.window);
    }
}

TEST(ParseDdeRequest, ArgumentsThatAreNoAcceptedRequest) {
    for (const char* argument : {
             "notepad.exe readme.txt",
             "dde:iexplore:WWW_OpenURL:page.htm", // the names compare exactly
             "dde:IExplore:www_openurl:page.htm",
             "dde:IExplore:WWW_OpenURLx:page.htm",
             "dde:IExplore:WWW_OpenURL",           // no colon after the topic
             " dde:IExplore:WWW_OpenURL:page.htm", // the form starts the argument
             "dde:IExplore:",
             "dde:",
             "",
             // Quoted with nothing after the closing quote, or no closing quote: empty parameters.
             "dde:IExplore:WWW_OpenURL:\"page.htm\"",
             "dde:IExplore:WWW_OpenURL:\"page.htm",
         }) {
        EXPECT_FALSE(ParseDdeRequest(argument, kNames)) << argument;
    }
}

TEST(ParseDdeRequest, WithoutPublishedNamesNothingIsARequest) {
    EXPECT_FALSE(ParseDdeRequest("dde:::page.htm", DdeNames{}));
    EXPECT_FALSE(ParseDdeRequest("dde:IExplore::page.htm", DdeNames{"IExplore", ""}));
}

TEST(DdeNamesFromSharedBlock, ReadsTheTwoShortStrings) {
    std::vector<std::uint8_t> view(shared_block::kViewSize, 0xEE);
    shared_block::WriteShortString(view, shared_block::kDdeServiceName, "IExplore");
    shared_block::WriteShortString(view, shared_block::kDdeTopicName, std::string(300, 't'));
    const DdeNames names = DdeNamesFromSharedBlock(view);
    EXPECT_EQ(names.service, "IExplore");
    EXPECT_EQ(names.topic, std::string(255, 't')); // a short string holds at most 255 characters

    // A view too short for what the length byte says gives what is there; one too short for the
    // length byte gives nothing.
    view.resize(shared_block::kDdeTopicName + 11);
    EXPECT_EQ(DdeNamesFromSharedBlock(view).topic, std::string(10, 't'));
    view.resize(shared_block::kDdeTopicName);
    EXPECT_EQ(DdeNamesFromSharedBlock(view).topic, "");
    EXPECT_EQ(DdeNamesFromSharedBlock({}).service, "");
}

} // namespace
} // namespace vt
