#pragma once

class GameObject;

// The rate-us panel and the feedback mail panel, under `popups` (the persistent canvas's
// popup layer).
void BuildEngagementPanels(GameObject* popups);
