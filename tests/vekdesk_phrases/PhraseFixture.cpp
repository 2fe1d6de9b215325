/*
 * Prepares the shared state of every phrase test and gives the tests helpers that read it back.
 * SetUp copies the skin from the source tree into the program folder, drops boxes left over from
 * an earlier test, logs operator kOwnId on and opens that operator's local store. TearDown runs
 * queued events and then releases the message processor, user database and info manager
 * singletons. Between these two calls, AddRow and Rows write and read table Phrase, AddPublic
 * feeds the info manager, Boxes drains the log of answered boxes, and Items and Find walk a tree
 * control depth first.
 */
#include "PhraseFixture.h"

#include <filesystem>
#include <functional>

#include "CMsgProc.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "main/LocalMessageStore.h"
#include "TestProgramFolder.h"
#include "WindowProbe.h"

void PhraseTest::SetUp() {
    // VEK_SOURCE_DIR must name the source tree; its Skin folder is copied whole, subfolders
    // included.
    std::filesystem::copy(std::filesystem::path(std::getenv("VEK_SOURCE_DIR")) / "Skin",
                          TestProgramFolder::Path() / "Skin", std::filesystem::copy_options::recursive);
    // Discards boxes answered before this test, so Boxes() reports only this test's own.
    CMsgDlg::TakeAnsweredBoxes();
    CInfoMgr& store = *CInfoMgr::Instance();
    store.SetLogonInfo(kOwnId, "", false);
    // An assertion in SetUp ends the test here, so no case runs without the operator's store.
    ASSERT_TRUE(LocalMessageStore::OpenForOperator(kOwnId));
}

void PhraseTest::TearDown() {
    // Queued window events run while the singletons below still exist.
    WindowProbe::ProcessEvents();
    CMsgDlg::TakeAnsweredBoxes();
    CMsgProc::Release();
    CUserDatabase::Release();
    CInfoMgr::Release();
}

int PhraseTest::AddRow(const std::wstring& type, const std::wstring& name, const std::wstring& content) {
    CUserDatabase& database = *CUserDatabase::Instance();
    // The three '?' are bound in the order the loop adds the parameters: type, name, then content.
    EXPECT_TRUE(database.PrepareCommand("INSERT INTO Phrase(Ptype,Pname,Pcontent) VALUES(?,?,?)"));
    for (const auto& [column, value] : {std::pair{"Ptype", type}, std::pair{"Pname", name}, std::pair{"Pcontent", content}})
        database.AddParameter(column, value, static_cast<long>(value.size()), adVarChar, adParamInput);
    // One affected row means the insert took effect.
    EXPECT_EQ(database.ExecuteCommand(), 1);
    _RecordsetPtr last;
    // The largest Pid is taken as the new row's Pid, e.g. 2 after the second AddRow of a test.
    EXPECT_TRUE(database.Query(last, "SELECT MAX(Pid) AS Id FROM Phrase"));
    return static_cast<int>(static_cast<long>(last->GetCollect(L"Id")));
}

std::vector<PhraseTest::Row> PhraseTest::Rows() {
    std::vector<Row> rows;
    _RecordsetPtr table;
    // A failed query yields an empty list rather than an error.
    if (!CUserDatabase::Instance()->Query(table, "SELECT Ptype,Pname,Pcontent FROM Phrase ORDER BY Pid")) return rows;
    for (; !table->EndOfFile(); table->MoveNext())
        rows.emplace_back(static_cast<std::wstring>(table->GetCollect(L"Ptype")),
                          static_cast<std::wstring>(table->GetCollect(L"Pname")),
                          static_cast<std::wstring>(table->GetCollect(L"Pcontent")));
    return rows;
}

void PhraseTest::AddPublic(const wchar_t* title, const wchar_t* content) {
    auto* phrase = new strPublicPhraseInfo();
    phrase->title = title;
    phrase->content = content;
    CInfoMgr::Instance()->InsertPublicPharse(phrase);
}

std::vector<std::wstring> PhraseTest::Boxes() {
    std::vector<std::wstring> texts;
    for (const CMsgDlg::ShownBox& box : CMsgDlg::TakeAnsweredBoxes()) texts.push_back(box.text.str());
    return texts;
}

std::vector<std::wstring> PhraseTest::Items(const CTreeCtrl& tree) {
    std::vector<std::wstring> items;
    // Held in a std::function so that the lambda can call itself for the children.
    const std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            // Each level adds two blanks, so a phrase under a type item reads L"  发货".
            items.push_back(std::wstring(2 * static_cast<std::size_t>(depth), L' ') + tree.GetItemText(item).str());
            walk(tree.GetChildItem(item), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    return items;
}

HTREEITEM PhraseTest::Find(const CTreeCtrl& tree, const wchar_t* text) {
    std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM item) -> HTREEITEM {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            // The first item in depth-first order whose text matches wins; without a match the
            // result is nullptr.
            if (tree.GetItemText(item) == CString(text)) return item;
            if (const HTREEITEM found = walk(tree.GetChildItem(item))) return found;
        }
        return nullptr;
    };
    return walk(tree.GetRootItem());
}
