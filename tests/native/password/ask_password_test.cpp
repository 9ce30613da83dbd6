/*
 * Plays a user at the password dialog of a locked product and checks both the answer of
 * AskPassword and what the user sees. Locked() turns a plain password into a block,
 * ScriptedQuestioner hands out the prepared entries one by one, and its question, pause and
 * message calls go into one event list, so that their order is compared too. The last test leaves
 * the dialog out and checks how the block is read from the engine settings.
 */
#include "engine/password/ask_password.h"
#include "engine/password_hash.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vt {
namespace {

// Answers from a script and records what the user would have seen, in order.
class ScriptedQuestioner : public PasswordQuestioner {
public:
    explicit ScriptedQuestioner(std::vector<PasswordEntry> answers) : answers_(std::move(answers)) {}

    PasswordEntry Ask(const PasswordBlock& block) override {
        events.push_back("ask " + block.dialogTitle + "/" + block.promptText);
        // The question is logged before this check, so one question too many shows as an extra
        // event instead of reading past the end of the script.
        if (next_ >= answers_.size()) return {};
        return answers_[next_++];
    }
    void Pause(std::chrono::milliseconds duration) override {
        events.push_back("pause " + std::to_string(duration.count()));
    }
    void ShowWrongPassword(const std::string& text) override { events.push_back("error " + text); }

    std::vector<std::string> events;

private:
    std::vector<PasswordEntry> answers_;
    std::size_t next_ = 0;
};

PasswordBlock Locked(const std::string& password) {
    PasswordBlock block;
    block.required = true;
    // The block holds the hash and not the text, so an answer can only be compared after hashing
    // it the same way.
    block.check = PasswordHash(password);
    block.errorText = "Wrong!";
    block.promptText = "Key:";
    block.dialogTitle = "Locked";
    return block;
}

PasswordEntry Ok(std::string text) {
    return {std::move(text), true};
}
PasswordEntry Cancelled() {
    return {std::string(kPasswordCancelText), false};
}

TEST(AskPassword, AnswersAndWhatTheUserSees) {
    using Events = std::vector<std::string>;
    const Events ask{"ask Locked/Key:"};
    // One failed try: the question, a pause of 333 ms, and only then the message. Vectors compare
    // element by element, so swapping pause and message would fail.
    const Events wrong{"ask Locked/Key:", "pause 333", "error Wrong!"};
    // Chains the rounds of a case; join({wrong, ask}) gives 3 + 1 = 4 events.
    auto join = [](std::initializer_list<Events> parts) {
        Events all;
        for (const Events& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const struct {
        const char* name;
        // The case with three wrong answers has a right one in fourth place. A loop that asked
        // once more would open the product and add a fourth question to the events.
        std::vector<PasswordEntry> answers;
        bool opens;
        Events events;
    } cases[] = {
        {"right at once", {Ok("secret")}, true, ask},
        {"surrounding blanks do not count", {Ok("  secret \t")}, true, ask},
        {"right at the third try", {Ok("a"), Ok("b"), Ok("secret")}, true, join({wrong, wrong, ask})},
        {"three wrong end after the third message",
         {Ok("a"), Ok("b"), Ok("c"), Ok("secret")},
         false,
         join({wrong, wrong, wrong})},
        {"cancel ends at once", {Cancelled(), Ok("secret")}, false, ask},
        {"cancel after a wrong text gives no further message",
         {Ok("a"), Cancelled()},
         false,
         join({wrong, ask})},
        {"case counts", {Ok("SECRET"), Cancelled()}, false, join({wrong, ask})},
    };
    for (const auto& c : cases) {
        ScriptedQuestioner questioner(c.answers);
        EXPECT_EQ(AskPassword(Locked("secret"), questioner), c.opens) << c.name;
        EXPECT_EQ(questioner.events, c.events) << c.name;
    }
}

TEST(AskPassword, CancelIsKnownByTheResultNotByTheText) {
    // A product whose check number is that of the cancel text (a builder that did not refuse it) is not
    // opened by cancelling, while confirming the same text with OK is a right answer.
    PasswordBlock block = Locked("CanCel");
    ScriptedQuestioner cancelled({Cancelled()});
    EXPECT_FALSE(AskPassword(block, cancelled));
    ScriptedQuestioner typed({Ok("CanCel")});
    EXPECT_TRUE(AskPassword(block, typed));
    // A dialog that delivers a matching text but no OK (closed with the system menu) is refused too.
    ScriptedQuestioner closed({{"secret", false}});
    EXPECT_FALSE(AskPassword(Locked("secret"), closed));
}

TEST(AskPassword, UnlockedProductNeverShowsTheDialog) {
    // The check number stays that of a real password, so the true result below can only come from
    // the cleared flag.
    PasswordBlock block = Locked("secret");
    block.required = false;
    ScriptedQuestioner questioner({});
    EXPECT_TRUE(AskPassword(block, questioner));
    EXPECT_TRUE(questioner.events.empty());
}

TEST(AskPassword, BlockComesFromTheSettings) {
    EngineSettings settings;
    settings.SetByName("PasswordRequired", 1);
    settings.SetByName("PasswordCheck", 1234);
    settings.SetByName("WrongPasswordText", "No.");
    settings.SetByName("PasswordPrompt", "Say it:");
    settings.SetByName("DialogTitle", "Door");
    const PasswordBlock block = PasswordBlockFrom(settings);
    EXPECT_TRUE(block.required);
    EXPECT_EQ(block.check, 1234u);
    EXPECT_EQ(block.errorText, "No.");
    EXPECT_EQ(block.promptText, "Say it:");
    EXPECT_EQ(block.dialogTitle, "Door");

    // 0 switches the question off and 2 switches it on just as 1 does: the setting is tested for
    // being nonzero, not for being 1.
    settings.SetByName("PasswordRequired", 0);
    EXPECT_FALSE(PasswordBlockFrom(settings).required);
    settings.SetByName("PasswordRequired", 2);
    EXPECT_TRUE(PasswordBlockFrom(settings).required);
}

} // namespace
} // namespace vt
