#pragma once
// Joins the documents to the main frame: the frame's document tab bar and
// MDI client host the document window, the frame's commands reach the
// active document window and the file commands through IFrameDocuments.
class TfrmMain;

// Sets up the document services for the frame (after it has created MDI):
// the document host in the frame and the frame's view of the documents.
void InstallFrameDocuments(TfrmMain *Frame);
// Takes them away again (the frame's end).
void UninstallFrameDocuments();
