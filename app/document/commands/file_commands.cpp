/*
 * Hands the five file commands to the document's own methods; New, Open and LoadProgram wait for
 * an idle engine, while Save and SaveAs set no condition.
 */
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"

namespace kep {

void AddFileCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::New, [&doc] { doc.NewProgram(); }, IsEngineIdle},
        {CommandId::Open, [&doc] { doc.OpenProgram(); }, IsEngineIdle},
        {CommandId::LoadProgram, [&doc] { doc.LoadProgram(); }, IsEngineIdle},
        {CommandId::Save, [&doc] { doc.SaveProgram(); }},
        {CommandId::SaveAs, [&doc] { doc.SaveProgramAs(); }},
    });
}

}  // namespace kep
